"""The part the iCalendar readers share: the file parsed by Python's icalendar library, which a program
that imports calendars would take it with."""
import sys

import icalendar


def parsed(path):
    """The calendar in the file at path; a file that does not parse is told and ends the reader with 1."""
    with open(path, "rb") as f:
        data = f.read()
    try:
        return icalendar.Calendar.from_ical(data)
    except Exception as error:  # noqa: BLE001 - any parse failure fails the check
        print(f"parse error: {error}")
        sys.exit(1)
