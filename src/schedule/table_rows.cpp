#include "schedule/table_rows.h"

namespace schedule {

std::string TableRows::at(std::size_t number) const {
    return "wiersz " + std::to_string(number) + ": ";
}

}  // namespace schedule
