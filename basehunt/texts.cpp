// SPDX-License-Identifier: MIT
#include "texts.h"

CommandLineTexts GuessingGameTexts()
{
    // The program name comes first, then the help text, one string per printed line, with empty
    // strings as blank lines; "100 to FFF" matches the 256 to 4095 range play.cpp draws from
    // outside base 2.
    return CommandLineTexts{
        "BASEHUNT",
        {
            "BASEHUNT (Ver 1.2)",
            "",
            "Basehunt is an educational variation of the good old number guessing game.",
            "In this variation the hidden number can be a hexadecimal ranging from 100 to",
            "FFF.",
            "",
            "You can also play in other number bases. The bases available are 2, 8, 10 and",
            "16. Choosing 10 gives you the original easy version of the game.",
            "",
            "Scoring: Initially you have 400 points. For each guess you loose 10 points",
            "and for each second elapsed you loose one point. So you have to be both",
            "rational and fast.",
            "",
            "Review: Hexadecimal means a number in base 16. E.g. C7B (or c7b) is 3195 in",
            "decimal (12*256 + 7*16 + 11). To teach you non-decimal numbers, the program",
            "shows your each guess also in decimal.",
        },
        true,
    };
}
