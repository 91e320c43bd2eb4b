// Damaged ".mcdsc" files and what both libraries answer for them: each was read in part or
// cut at a NUL byte and loaded with success before; now the loader refuses it and names the
// line and what is wrong with it. The files name a TC39x (3 head lines, then register lines).
#pragma once

#include <string>
#include <vector>

namespace orvo_test {

struct DamagedMcdsc {
    const char* what;
    std::string text;
    std::string refusal;  // the text of both libraries
};

inline std::vector<DamagedMcdsc> damagedMcdscFiles()
{
    using namespace std::string_literals;
    const std::string head = "McdsDevice=TC3XX_ED\nMcdsDeviceUsed=0x20205083  (TC39x)\n\n";
    const std::string reg = "FA010004 12000000 MCDS_OCS\n";
    std::string lines1500 = head;
    for (int i = 0; i < 1500; ++i) lines1500 += reg;
    const std::string in = " of MCDS config file";
    return {
        // Loaded with the value 0x0000D080 before.
        {"NUL in a value", head + reg + "FA010014 D080\0 8080 MCDS_MCX\n"s, "NUL byte in line 5" + in},
        // The line was dropped, and a later refusal named a line one too early.
        {"NUL in an address", head + reg + "FA01\0""0014 D0808080\nFA010001 1\n"s, "NUL byte in line 5" + in},
        // The device type was read as far as its digits went.
        {"device type running into a letter", "McdsDevice=TC3XX_ED\nMcdsDeviceUsed=0x20205083G\n\n" + reg,
         "McdsDeviceUsed not a hexadecimal number in line 2" + in},
        {"device type cut by a NUL", "McdsDevice=TC3XX_ED\nMcdsDeviceUsed=0x2020\0""5083\n\n"s + reg,
         "NUL byte in line 2" + in},
        // Taken as 160 MHz.
        {"frequency running into a letter", head + "McdsFrequencyMHz=160.0G\n" + reg,
         "McdsFrequencyMHz not a number in line 4" + in},
        // Both answered "No registers found in MCDS config file".
        {"unaligned register address", head + reg + "FA010016 1\n", "Register address not a multiple of 4 in line 5" + in},
        {"1500 register lines", lines1500, "More than 1499 register lines in line 1503" + in},
        // Loaded another configuration: the keys were found inside one long line.
        {"carriage returns alone as line ends",
         "McdsDevice=TC3XX_ED\rMcdsDeviceUsed=0x20205083  (TC39x)\r\rFA010004 12000000 MCDS_OCS\r",
         "Carriage return without line feed in line 1" + in},
        // Carriage returns belong to a line end only right before its line feed.
        {"carriage returns inside a line", head + "FA010004 12000000 MCDS_OCS\r\rFA010014 1\r\n",
         "Carriage return without line feed in line 4" + in},
        // A line that starts with two numbers is a register line, also behind other tools' lines.
        {"register value running into a letter behind a time stamp",
         head + "1702684800 build started\nFA010004 1200000G MCDS_OCS\n",
         "Register value not a hexadecimal number in line 5" + in},
    };
}

// Files that load as the writer's file does, whatever an editor or another tool added: the
// register FA010004 of a TC39x (B-step) is set to `value`, and nothing else.
struct EditedMcdsc {
    const char* what;
    std::string text;
    unsigned value;
};

inline std::vector<EditedMcdsc> editedMcdscFiles()
{
    const std::string head = "McdsDevice=TC3XX_ED\nMcdsDeviceUsed=0x20205083  (TC39x)\n\n";
    return {
        // The key was hidden, and the MCDS device line gave the generic device 0x0A20ED83.
        {"byte order mark", "\xEF\xBB\xBF" + head + "FA010004 12000001\n", 0x12000001},
        {"blanks before a key", "McdsDevice=TC3XX_ED\n  McdsDeviceUsed=0x20205083  (TC39x)\n\nFA010004 12000002\n",
         0x12000002},
        {"Windows line ends", "McdsDevice=TC3XX_ED\r\nMcdsDeviceUsed=0x20205083\r\n\r\nFA010004 12000003\r\n", 0x12000003},
        // A line of another tool longer than 254 characters is passed over whole: its tail was
        // read as a line of its own and set FA010014.
        {"long line of another tool", head + "FA010004 12000004\n" + std::string(300, '#') + " FA010014 11111111 x\n",
         0x12000004},
        // Refused before: a file converted to Windows line ends twice, a last line that ends
        // in a carriage return ("Carriage return without line feed").
        {"line ends converted twice",
         "McdsDevice=TC3XX_ED\r\r\nMcdsDeviceUsed=0x20205083  (TC39x)\r\r\n\r\r\nFA010004 12000005\r\r\n", 0x12000005},
        {"a carriage return at the end of the file", head + "FA010004 12000006 MCDS_OCS\r", 0x12000006},
        // Refused before as "Register address wider than 32 bits": a first number wider than 32
        // bits, or a number alone, starts no register line.
        {"lines of other tools",
         head + "1702684800 build started\n123456789\n3b18e512dba79e4c8300dd08aeb37f8e728b8dad Merge branch 'x'\n"
                "FA010004 12000007\n",
         0x12000007},
        // Refused before as "McdsFrequencyMHz not a number".
        {"a frequency with its sign", head + "McdsFrequencyMHz=+160.0\nFA010004 12000008\n", 0x12000008},
        // Whole numbers beyond a double, too large or too small: no clock, as a value beyond a
        // float. Refused before as "McdsFrequencyMHz not a number".
        {"a frequency beyond a double", head + "McdsFrequencyMHz=1e309\nFA010004 1200000A\n", 0x1200000A},
        {"a frequency below a double", head + "McdsFrequencyMHz=1e-400\nFA010004 1200000B\n", 0x1200000B},
        // A configuration file has no sections: lines of a trace record file's sections, and a
        // marker damaged, are other tools' lines there (the head of a trace record file refuses
        // them).
        {"symbol and code lines, a damaged marker",
         head + "CS@80000100   40 main\nC@A0000100 00000000 00000000 00000000 00000000 00000000 00000000 00000000 "
                "00000000\nSTART_OF_SYMBOLS_IN_TRACX\nFA010004 12000009\n",
         0x12000009},
    };
}

}  // namespace orvo_test
