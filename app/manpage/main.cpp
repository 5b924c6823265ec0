// Writes the manual page tritile(6) from the --help text: tritile_manpage OUT VERSION.
#include <fstream>
#include <iostream>

#include "app/Help.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: tritile_manpage OUT.6 VERSION\n";
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << app::ManPage(app::FullHelpText(), argv[2]);
    out.close();
    if (!out) {
        std::cerr << "tritile_manpage: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
