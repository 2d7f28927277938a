// PDF date strings, for the calls that store dates in documents (the
// information dictionary) beside the QVX_Date calls.
#ifndef QVX_CORE_DATES_H
#define QVX_CORE_DATES_H

#include <string>

#include "QVX.h"

namespace qvx {

// Reads "D:YYYYMMDDHHmmSSOHH'mm'" (every part after the year optional) into
// the date, whose mp_obj is kept; throws Failure when the text is no date
// or a field is out of range, leaving the date as it was.
void ParseDate(const std::string& text, QVX_date& date);
// The date as such a string: with 'Z', an offset, or no zone, as UT says.
std::string FormatDate(const QVX_date& date);
// What QVX_DateIsValid answers.
bool ValidDate(const QVX_date& date);

}  // namespace qvx

#endif
