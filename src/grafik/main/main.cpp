// dyzury-grafik: the duty roster of a data directory from the command line: rotations, spreadsheets.

#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "grafik/exit_codes.h"
#include "grafik/run_grafik.h"
#include "grafik/tool.h"
#include "shared/folder_owner.h"
#include "text/quoted.h"

int main(int argc, char** argv) {
    // Whatever goes wrong ends with a documented code and one line, never an abort. Every file is
    // replaced only once it is whole, so an end here leaves each file as it was.
    try {
        std::vector<std::string> args(argv + 1, argv + argc);
        return grafik::runGrafik(args, std::cout, std::cerr, shared::becomeDataFolderOwner);
    } catch (const std::bad_alloc&) {
        std::cerr << grafik::kProgramName << ": za mało pamięci\n";
    } catch (const std::exception& e) {
        std::cerr << grafik::kProgramName << ": nieoczekiwany błąd: " << text::quoted(e.what()) << "\n";
    } catch (...) {
        std::cerr << grafik::kProgramName << ": nieoczekiwany błąd\n";
    }
    return grafik::kExitFailure;
}
