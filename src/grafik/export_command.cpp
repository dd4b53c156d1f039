#include <string>

#include "grafik/commands.h"
#include "grafik/exit_codes.h"
#include "grafik/export_formats.h"
#include "grafik/texts.h"
#include "schedule/change_text.h"
#include "text/cp852.h"
#include "text/quoted.h"

namespace grafik {

namespace {

std::string knownExtensions() {
    std::string out;
    for (const ExportFormat& format : exportFormats()) {
        if (!out.empty()) out += ", ";
        out += format.extension;
    }
    return out;
}

}  // namespace

int runExport(Tool& tool) {
    const std::string path = tool.args.positional.at(0);
    const ExportFormat* format = exportFormatFor(path);
    if (!format)
        return tool.fail({kExitUsage, "nieznany format pliku " + text::quoted(path) +
                                          " (znane rozszerzenia: " + knownExtensions() + ")"});
    if (auto failure = outputFileFits(tool, path)) return tool.fail(*failure);
    std::optional<sys::Date> from, to;
    if (auto failure = rangeOptions(tool, from, to)) return tool.fail(*failure);
    if (auto failure = monthOption(tool, from, to)) return tool.fail(*failure);
    if (auto failure = pharmacyOptionFits(tool, *format)) return tool.fail(*failure);
    roster::DutyCollection duties;
    if (auto failure = tool.loadRoster(duties, false)) return tool.fail(*failure);
    const ExportRequest request{duties, schedule::dutiesInForceBetween(duties, from, to), from, to, path};
    std::string said =
        "Zapisano " + dutiesText(request.range.size()) + " do pliku " + text::quoted(path) + ".";
    if (auto failure = format->write(tool, request, said)) return tool.fail(*failure);
    tool.out << said << "\n";
    return kExitOk;
}

}  // namespace grafik
