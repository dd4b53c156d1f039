// dyzury-grafik: the duty roster of a data directory from the command line: rotations, spreadsheets.

#include <iostream>
#include <string>
#include <vector>

#include "grafik/run_grafik.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return grafik::runGrafik(args, std::cout, std::cerr);
}
