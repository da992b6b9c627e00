// SPDX-License-Identifier: MIT
#include "server/options.h"

#include <algorithm>
#include <charconv>

namespace {

// The largest TCP port number. Port 0 is accepted too, and the help text gives it as any free
// port.
constexpr int MostPort = 65535;
// One day in seconds (24 * 60 * 60 = 86400), the upper bound for --timeout.
constexpr int MostIdleSeconds = 24 * 60 * 60;

// What an option sets from its value; an error text when the value is wrong, else empty.
using Setter = std::string (*)(ServerOptions& options, const std::string& value);

// One row of the option table. Find matches an argument against Short as "-x" or Long as "--name".
// TakesValue decides whether ReadOptions demands a value or refuses one.
struct Option {
    const char* Long;
    char Short;       // 0: none
    bool TakesValue;
    Setter Set;
};

// Reads the whole text as a decimal number from 0 to most. from_chars refuses a sign or a leading
// blank. A partial read such as "80x" fails because end stops short of the text's end, and a value
// past int's range fails with an error. For example, "8080" gives 8080 and "70000" gives none for
// the port.
std::optional<int> WholeNumber(const std::string& text, int most)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 || value > most)
        return std::nullopt;
    return value;
}

// Find returns the first row that matches, so each long name and each short letter must stand in
// one row only.
const Option Options[] = {
    {"folder", 'f', true, [](ServerOptions& o, const std::string& v) { o.Folder = v; return std::string(); }},
    {"site", 's', true, [](ServerOptions& o, const std::string& v) { o.Site = v; return std::string(); }},
    {"port", 'p', true,
     [](ServerOptions& o, const std::string& v) {
         const std::optional<int> port = WholeNumber(v, MostPort);
         // On a bad value the field becomes 0, but the error text makes ReadOptions return no
         // options at all.
         o.Port = port.value_or(0);
         return port ? std::string() : "the port is a number from 0 to 65535, not " + v;
     }},
    {"listen", 'l', true, [](ServerOptions& o, const std::string& v) { o.Address = v; return std::string(); }},
    {"class-network", 'c', false, [](ServerOptions& o, const std::string&) { o.ClassNetwork = true; return std::string(); }},
    {"certificate", 0, true, [](ServerOptions& o, const std::string& v) { o.Certificate = v; return std::string(); }},
    {"key", 0, true, [](ServerOptions& o, const std::string& v) { o.Key = v; return std::string(); }},
    {"timeout", 't', true,
     [](ServerOptions& o, const std::string& v) {
         const std::optional<int> seconds = WholeNumber(v, MostIdleSeconds);
         o.IdleSeconds = seconds.value_or(0);
         // WholeNumber lets 0 through, so this check is what refuses "0". A timeout of 0 seconds
         // is an error while a port of 0 is not.
         return seconds && *seconds > 0 ? std::string() : "the timeout is a number of seconds from 1, not " + v;
     }},
};

// A linear search over the table. A short option matches only as exactly two characters, so "-pf"
// and "-p8000" are unknown options. By the time Find is called, "--name=value" has been cut to
// "--name".
const Option* Find(const std::string& argument)
{
    for (const Option& option : Options) {
        if (argument.size() == 2 && argument[0] == '-' && option.Short != 0 && argument[1] == option.Short)
            return &option;
        if (argument == std::string("--") + option.Long)
            return &option;
    }
    return nullptr;
}

// A result with no options and neither help nor version wanted, carrying only the error text.
OptionsRead Wrong(std::string error)
{
    return OptionsRead{std::nullopt, false, false, std::move(error)};
}

}  // namespace

// Reads the arguments left to right, and a later option overrides an earlier one. The first
// problem found ends the reading. So "-h" after an unknown option still gives the error, while
// "-h" before a bad value gives the help.
OptionsRead ReadOptions(const std::vector<std::string>& arguments, const std::string& defaultSite)
{
    ServerOptions options;
    options.Site = defaultSite;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // A copy, because the "=value" form cuts it short.
        std::string argument = arguments[i];
        if (argument == "-h" || argument == "--help")
            return OptionsRead{std::nullopt, true, false, {}};
        if (argument == "--version")
            return OptionsRead{std::nullopt, false, true, {}};
        // --name=value as well as --name value
        std::optional<std::string> value;
        // Only "--" arguments are split at the first '='. "-p=80" stays whole and is an unknown
        // option. "--port=" gives an empty value, which the port setter refuses.
        if (const std::size_t equals = argument.find('='); argument.starts_with("--") && equals != std::string::npos) {
            value = argument.substr(equals + 1);
            argument.resize(equals);
        }
        const Option* option = Find(argument);
        if (option == nullptr)
            return Wrong("unknown option " + argument);
        // The next argument is taken as the value even when it starts with '-', so "--folder
        // --port" sets the folder to "--port".
        if (option->TakesValue && !value) {
            if (i + 1 == arguments.size())
                return Wrong(argument + " needs a value");
            value = arguments[++i];
        }
        // A flag given in the "=" form, such as "--class-network=yes", is refused.
        if (!option->TakesValue && value)
            return Wrong(argument + " takes no value");
        // Flags receive an empty value, which their setters ignore.
        if (const std::string error = option->Set(options, value.value_or("")); !error.empty())
            return Wrong(error);
    }
    // HTTPS needs both files or neither. One of them alone is an error.
    if (options.Certificate.empty() != options.Key.empty())
        return Wrong("HTTPS needs both --certificate and --key");
    if (options.ClassNetwork && options.Address != ServerOptions().Address)
        return Wrong("--class-network and --listen name two different addresses");
    return OptionsRead{options, false, false, {}};
}

std::string UsageText()
{
    return "usage: pcgames-server [--folder DIR] [--site DIR] [--port PORT] [--listen ADDRESS | --class-network]\n"
           "                      [--certificate FILE --key FILE] [--timeout SECONDS]\n"
           "       pcgames-server --help\n";
}

// Help text embeds the usage text and the caller's default site folder.
std::string HelpText(const std::string& defaultSite)
{
    return "pcgames-server: serves the games' pages and keeps the class's tablerun.sta, which the\n"
           "pages in every pupil's browser and the terminal runs in its folder share.\n\n" +
           UsageText() +
           "\n"
           "  -f, --folder DIR        keep tablerun.sta in DIR (default: the current folder)\n"
           "  -s, --site DIR          serve the pages in DIR (default: " + defaultSite + ")\n"
           "  -p, --port PORT         listen on PORT (default: 8000; 0: any free port)\n"
           "  -l, --listen ADDRESS    listen on ADDRESS only (default: 127.0.0.1, this computer)\n"
           "  -c, --class-network     listen on every address of this computer, for pupils' devices\n"
           "      --certificate FILE  serve HTTPS with this certificate (PEM) ...\n"
           "      --key FILE          ... and its private key (PEM)\n"
           "  -t, --timeout SECONDS   close a connection that sends nothing this long (default: 60)\n"
           "  -h, --help              show this text\n"
           "      --version           show the version\n";
}
