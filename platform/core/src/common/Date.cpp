// Dates: the calls work in place on the caller's QVX_date.
//
// Init stores the fields as given, without validation. A date bound to an
// object reads and writes the object's PDF date string, "D:YYYYMMDDHHmmSSOHH'mm'"
// (every part after the year optional when reading).
#include <cctype>
#include <cstdio>
#include <ctime>
#include <string>

#include "Call.h"
#include "Dates.h"
#include "ObjectModel.h"
#include "QVX.h"
#include "QVX_test.h"

namespace qvx {
namespace {

// While this flag is set, QVX_DateSetCurrentTime takes its time from g_clock_seconds instead of
// the system clock.
bool g_fixed_clock = false;
long long g_clock_seconds = 0;

// Gregorian rule: 2024 is a leap year, 1900 is not (divisible by 100), 2000 is (divisible by 400).
bool IsLeap(unsigned year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, because it indexes the table as month - 1; Valid checks the month
// before calling this.
int DaysIn(unsigned year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

// The char fields are widened through unsigned char, so a negative value turns large and fails the
// upper bound: an hour of -1 becomes 255. The day is checked against its own month and year, so 29
// February passes in 2024 and fails in 2023. A UT of 0 means that no zone is given.
bool Valid(const QVX_date& d) {
  const int month = static_cast<unsigned char>(d.month), day = static_cast<unsigned char>(d.day);
  if (month < 1 || month > 12) return false;
  if (day < 1 || day > DaysIn(d.year, month)) return false;
  if (static_cast<unsigned char>(d.hour) > 23) return false;
  if (static_cast<unsigned char>(d.minute) > 59 || static_cast<unsigned char>(d.second) > 59) return false;
  if (static_cast<unsigned char>(d.UT_hour) > 23 || static_cast<unsigned char>(d.UT_minutes) > 59) return false;
  return d.UT == 0 || d.UT == '+' || d.UT == '-' || d.UT == 'Z';
}

// Reads `count` digits at `pos`; false when they are not all there.
bool Digits(const std::string& text, size_t& pos, int count, int& value) {
  // Too few characters left returns before value is touched, so the caller's default survives.
  if (pos + count > text.size()) return false;
  value = 0;
  for (int i = 0; i < count; ++i) {
    const unsigned char ch = static_cast<unsigned char>(text[pos + i]);
    if (!std::isdigit(ch)) return false;
    value = value * 10 + (ch - '0');
  }
  // The position moves only after the whole group was read, so a failed call leaves it at the
  // start of the group.
  pos += count;
  return true;
}

// A date is read whole or not at all: a field outside its range (a month of
// 99, an offset of 99'99') makes the text no date.
void Parse(const std::string& text, QVX_date& d) {
  // The "D:" prefix may be absent; the year is then read from the first character.
  size_t pos = text.compare(0, 2, "D:") == 0 ? 2 : 0;
  int year = 0;
  if (!Digits(text, pos, 4, year)) throw Failure{"object is not a PDF date"};
  // Defaults for month, day, hour, minute and second: "D:2024" ends after the year and so gives 1
  // January 2024, 00:00:00.
  int fields[5] = {1, 1, 0, 0, 0};
  for (int& field : fields)
    if (!Digits(text, pos, 2, field)) break;
  // The fields are gathered in a separate date that carries over d's mp_obj, so a throw further
  // down leaves d unchanged.
  QVX_date parsed{static_cast<QVX_UInt16>(year), static_cast<char>(fields[0]), static_cast<char>(fields[1]),
                  static_cast<char>(fields[2]), static_cast<char>(fields[3]), static_cast<char>(fields[4]),
                  0, 0, 0, d.mp_obj};
  // For "+05'30'" this sets UT to '+', reads 5 hours, steps over the apostrophe and reads 30
  // minutes. The apostrophe is optional, so "+0530" gives the same, and "+05" leaves the minutes
  // at 0. Text after the minutes is not looked at.
  if (pos < text.size() && (text[pos] == 'Z' || text[pos] == '+' || text[pos] == '-')) {
    parsed.UT = text[pos++];
    int hours = 0, minutes = 0;
    if (Digits(text, pos, 2, hours)) {
      parsed.UT_hour = static_cast<char>(hours);
      if (pos < text.size() && text[pos] == '\'') ++pos;
      if (Digits(text, pos, 2, minutes)) parsed.UT_minutes = static_cast<char>(minutes);
    }
  }
  if (!Valid(parsed)) throw Failure{"PDF date has a field out of range"};
  d = parsed;
}

// Writes all six date and time fields, even those a parsed string left out. 7 March 2024, 09:05:00
// with UT '+', 5 hours and 30 minutes becomes "D:20240307090500+05'30'". With UT 'Z' or no zone,
// UT_hour and UT_minutes are not written.
std::string Format(const QVX_date& d) {
  char text[64];
  std::snprintf(text, sizeof text, "D:%04u%02u%02u%02u%02u%02u", d.year, static_cast<unsigned char>(d.month),
                static_cast<unsigned char>(d.day), static_cast<unsigned char>(d.hour),
                static_cast<unsigned char>(d.minute), static_cast<unsigned char>(d.second));
  std::string out = text;
  if (d.UT == 'Z') {
    out += 'Z';
  } else if (d.UT == '+' || d.UT == '-') {
    std::snprintf(text, sizeof text, "%c%02u'%02u'", d.UT, static_cast<unsigned char>(d.UT_hour),
                  static_cast<unsigned char>(d.UT_minutes));
    out += text;
  }
  return out;
}

// D is deduced as QVX_date or const QVX_date, so one helper serves both the calls that change a
// date and those that read it.
template <class D>
D& DateOf(D* date) {
  return Required(date, "null date");
}

}  // namespace

// These three give other source files access to the functions above, which are local to this one.
void ParseDate(const std::string& text, QVX_date& date) { Parse(text, date); }
std::string FormatDate(const QVX_date& date) { return Format(date); }
bool ValidDate(const QVX_date& date) { return Valid(date); }

}  // namespace qvx

using qvx::Failure;

extern "C" {

QVX_exception_ QVX_DateInit(QVX_UInt16 year, char month, char day, char hour, char minute, char second,
                            QVX_date* result) {
  return qvx::Call(__func__, {}, [&] {
    // The new date has no zone and is bound to no object.
    qvx::Required(result, "null result pointer") = QVX_date{year, month, day, hour, minute, second, 0, 0, 0, nullptr};
  });
}

QVX_exception_ QVX_DateAssign(QVX_date* left, const QVX_date* right) {
  // The whole structure is copied, mp_obj included, so left ends up bound to the same object as
  // right.
  return qvx::Call(__func__, {}, [&] { qvx::DateOf(left) = qvx::Required(right, "null source date"); });
}

QVX_exception_ QVX_DateIsValid(const QVX_date* date, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    const QVX_date& d = qvx::DateOf(date);
    qvx::Required(result, "null result pointer") = qvx::Valid(d) ? 1 : 0;
  });
}

QVX_exception_ QVX_DateAttach(QVX_date* date, QVX_Obj obj) {
  return qvx::Call(__func__, {}, [&] {
    QVX_date& target = qvx::DateOf(date);
    // Work on a copy: the new binding is set before parsing because Parse keeps the mp_obj it is
    // given, and a string that is no date must leave the caller's date with its old fields and old
    // binding.
    QVX_date parsed = target;
    parsed.mp_obj = obj;
    qvx::Parse(qvx::ResolveByteString(obj).Bytes(), parsed);
    target = parsed;
  });
}

QVX_exception_ QVX_DateUpdate(QVX_date* date, QVX_Obj obj, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    const QVX_date& source = qvx::DateOf(date);
    QVX_Bool& out = qvx::Required(result, "null result pointer");
    // No object given: write back to the object the date is bound to.
    qvx::ResolveByteString(obj ? obj : source.mp_obj).AssignBytes(qvx::Format(source));
    out = 1;
  });
}

void QVX_DateSetCurrentTime(QVX_date* date) {
  qvx::Direct(__func__, {}, [&] {
    if (!date) return;
    // Either source is taken as seconds since 1970 and broken down in UTC, which is why UT becomes
    // 'Z' below. The binding in mp_obj is left alone.
    const std::time_t now = qvx::g_fixed_clock ? static_cast<std::time_t>(qvx::g_clock_seconds) : std::time(nullptr);
    std::tm utc{};
    // A time outside what the structure can hold (years 0 to 65535) leaves
    // the date as it was rather than storing a wrong one.
    if (!gmtime_r(&now, &utc) || utc.tm_year + 1900L < 0 || utc.tm_year + 1900L > 65535) return;
    // The C library counts years from 1900 and months from 0, hence the two corrections.
    date->year = static_cast<QVX_UInt16>(utc.tm_year + 1900);
    date->month = static_cast<char>(utc.tm_mon + 1);
    date->day = static_cast<char>(utc.tm_mday);
    date->hour = static_cast<char>(utc.tm_hour);
    date->minute = static_cast<char>(utc.tm_min);
    date->second = static_cast<char>(utc.tm_sec);
    date->UT = 'Z';
    date->UT_hour = 0;
    date->UT_minutes = 0;
  });
}

// Each getter reads a null date as 0 instead of failing. The UT getter returns the character's
// code, so 'Z' reads as 90 and no zone as 0.
#define QVX_DATE_GETTER(Name, Type, field)                                                     \
  Type QVX_DateGet##Name(const QVX_date* date) {                                               \
    return qvx::Direct(__func__, Type{0}, {}, [&] { return date ? static_cast<Type>(date->field) : Type{0}; }); \
  }
QVX_DATE_GETTER(Year, QVX_UInt16, year)
QVX_DATE_GETTER(Month, QVX_UInt8, month)
QVX_DATE_GETTER(Day, QVX_UInt8, day)
QVX_DATE_GETTER(Hour, QVX_UInt8, hour)
QVX_DATE_GETTER(Minute, QVX_UInt8, minute)
QVX_DATE_GETTER(Second, QVX_UInt8, second)
QVX_DATE_GETTER(UT, QVX_UInt8, UT)
QVX_DATE_GETTER(UTHour, QVX_UInt8, UT_hour)
QVX_DATE_GETTER(UTMin, QVX_UInt8, UT_minutes)
#undef QVX_DATE_GETTER

void QVX_TestSetClock(long long unix_seconds) {
  // The clock stands still at this value until the next call; it does not advance with real time.
  qvx::g_fixed_clock = true;
  qvx::g_clock_seconds = unix_seconds;
}

// The stored seconds stay behind but are not read while the flag is off.
void QVX_TestUseSystemClock(void) { qvx::g_fixed_clock = false; }

}  // extern "C"
