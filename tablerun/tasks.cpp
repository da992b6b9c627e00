#include "tasks.h"

#include <algorithm>

#include "platform/console.h"
#include "toolkit/intcheck.h"
#include "toolkit/startup.h"

namespace {

constexpr int LowestFactor = 3;
constexpr int HighestFactor = 9;
constexpr int SmallFactorLimit = 5;  // two factors of 5 or less make too easy a task
constexpr int LowestProduct = 20;
constexpr std::size_t TextLimit = 79;

// Every draw takes two random numbers, whatever rule then rejects it.
bool DrawTask(int16_t& a, int16_t& b)
{
    a = static_cast<int16_t>(RandomBetween(LowestFactor, HighestFactor));
    b = static_cast<int16_t>(RandomBetween(LowestFactor, HighestFactor));
    const bool bothSmall = a <= SmallFactorLimit && b <= SmallFactorLimit;
    return a != b && !bothSmall && a * b >= LowestProduct;
}

}  // namespace

void MakeTasks(FactorTable& firstFactor, FactorTable& secondFactor, FactorTable& product)
{
    for (int slot = 0; slot < TaskCount; ++slot) {
        for (;;) {
            if (!DrawTask(firstFactor[slot], secondFactor[slot]))
                continue;
            product[slot] = static_cast<int16_t>(firstFactor[slot] * secondFactor[slot]);
            if (std::find(product.begin(), product.begin() + slot, product[slot]) == product.begin() + slot)
                break;
        }
    }
}

void AskTasks(const FactorTable& firstFactor, const FactorTable& secondFactor, const FactorTable& product)
{
    for (int i = 0; i < TaskCount; ++i) {
        const std::string prompt = IntegerText(firstFactor[i]) + " * " + IntegerText(secondFactor[i]) + " = ";
        int16_t answer = 0;
        for (;;) {
            ReadInteger(prompt, answer);
            if (answer == product[i])
                break;
            Beep();
            WriteLine("ANSWER INCORRECT");
        }
    }
}

void ReadInteger(const std::string& prompt, int16_t& value)
{
    for (;;) {
        WriteText(std::string_view(prompt).substr(0, TextLimit));
        std::string line;
        ReadTextLine(line);
        bool ok = false;
        CheckInteger(std::string_view(line).substr(0, TextLimit), value, ok);
        if (ok)
            return;
        Beep();
        WriteLine("ERROR IN INTEGER VALUE");
    }
}

std::string IntegerText(int16_t value)
{
    return std::to_string(value);
}
