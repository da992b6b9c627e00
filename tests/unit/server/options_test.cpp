// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "server/options.h"

namespace {

// The pages folder handed to ReadOptions and HelpText; the defaults test expects it back unchanged
// as Site, and the help test looks for it in the text.
const std::string Site = "/usr/share/games/pcgames/web";

TEST(ReadOptions, NoneGiveTheDefaults)
{
    // An empty argument list must still give Options, with every field at its default.
    const OptionsRead read = ReadOptions({}, Site);
    ASSERT_TRUE(read.Options);
    EXPECT_EQ(read.Options->Folder, ".");
    EXPECT_EQ(read.Options->Site, Site);
    EXPECT_EQ(read.Options->Port, 8000);
    EXPECT_EQ(read.Options->Address, "127.0.0.1") << "this computer alone, until told otherwise";
    EXPECT_FALSE(read.Options->ClassNetwork);
    EXPECT_EQ(read.Options->Certificate, "");
    EXPECT_EQ(read.Options->IdleSeconds, 60);
}

TEST(ReadOptions, EachOptionInEachOfItsForms)
{
    // Mixes every form: short flags with the value as the next argument (-f class, -p 0), long
    // options joined with = (--site=pages, --key=k.pem) and long options with the value following.
    // Port 0 is accepted. The certificate and key come together because either one alone is
    // refused below.
    const OptionsRead read = ReadOptions({"-f", "class", "--site=pages", "-p", "0", "--timeout", "5", "--certificate",
                                          "c.pem", "--key=k.pem", "--listen", "::1"},
                                         Site);
    ASSERT_TRUE(read.Options) << read.Error;
    EXPECT_EQ(read.Options->Folder, "class");
    EXPECT_EQ(read.Options->Site, "pages");
    EXPECT_EQ(read.Options->Port, 0);
    EXPECT_EQ(read.Options->IdleSeconds, 5);
    EXPECT_EQ(read.Options->Certificate, "c.pem");
    EXPECT_EQ(read.Options->Key, "k.pem");
    EXPECT_EQ(read.Options->Address, "::1");
    // --class-network takes no value; here it sits beside a joined --port=8080.
    const OptionsRead classNetwork = ReadOptions({"--class-network", "--port=8080"}, Site);
    ASSERT_TRUE(classNetwork.Options);
    EXPECT_TRUE(classNetwork.Options->ClassNetwork);
    EXPECT_EQ(classNetwork.Options->Port, 8080);
    EXPECT_TRUE(ReadOptions({"-c"}, Site).Options->ClassNetwork);
    // --help is honoured even after another option has been read.
    EXPECT_TRUE(ReadOptions({"-p", "9", "--help"}, Site).HelpWanted);
    EXPECT_TRUE(ReadOptions({"--version"}, Site).VersionWanted);
}

TEST(ReadOptions, AWrongCommandLineSaysWhat)
{
    // Each case must give no Options, no HelpWanted and an Error. The cases are ports out of
    // 0..65535 or not wholly digits, an option missing its value, a timeout of 0, unknown options,
    // a bare argument, a value joined to the flag --class-network, a certificate without a key or
    // a key without a certificate, and --class-network together with --listen.
    const std::vector<std::string> cases[] = {
        {"--port", "65536"}, {"--port", "-1"}, {"-p", "80x"}, {"--port"}, {"--timeout", "0"},
        {"--bogus"},         {"-x"},           {"folder"},    {"--class-network=yes"},
        {"--certificate", "c.pem"},  // and no key
        {"--key", "k.pem"},
        {"--class-network", "--listen", "10.0.0.1"},
    };
    for (const auto& arguments : cases) {
        const OptionsRead read = ReadOptions(arguments, Site);
        // Every case has at least one argument, so arguments[0] exists to label the failure.
        EXPECT_FALSE(read.Options) << arguments[0];
        EXPECT_FALSE(read.HelpWanted);
        EXPECT_FALSE(read.Error.empty()) << arguments[0];
    }
}

TEST(HelpText, NamesEveryOptionAndWhereThePagesAre)
{
    const std::string help = HelpText(Site);
    // Besides each option, the default listen address must be named in the help.
    for (const char* option : {"--folder", "--site", "--port", "--listen", "--class-network", "--certificate", "--key",
                               "--timeout", "--help", "--version", "127.0.0.1"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    EXPECT_NE(help.find(Site), std::string::npos);
}

}  // namespace
