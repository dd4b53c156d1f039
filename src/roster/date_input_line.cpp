/*
 * Lets a dialog exchange a DutyDate with an editable text, converting through FormatDutyDate and
 * ParseDutyDate.
 */
#include "roster/date_input_line.h"

#include <string>

#include "roster/date_text.h"
#include "roster/duty_record.h"

namespace roster {

// The owner hands over exactly the 12 bytes of a date.
static_assert(sizeof(DutyDate) == kDateSize);

DateInputLine::DateInputLine(const tv::Rect& bounds, int maxLen) : tv::InputLine(bounds, maxLen) {}

std::size_t DateInputLine::dataSize() {
    return kDateSize;
}

// rec must have room for a whole DutyDate; a field that cannot be read arrives as 0, not as an
// error.
void DateInputLine::getData(void* rec) {
    *static_cast<DutyDate*>(rec) = ParseDutyDate(text());
}

void DateInputLine::setData(const void* rec) {
    setText(FormatDutyDate(*static_cast<const DutyDate*>(rec)));
    selectAll(false);
}

bool DateInputLine::valid(std::uint16_t) {
    return true;
}

}  // namespace roster
