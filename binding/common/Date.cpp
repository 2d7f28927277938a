// korvane::PDF::Date. The fields of the constructor from fields are one-byte
// strings: a script writes them with chr().
#include "Headers/PDF/Date.h"

#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::PDF::Date;
using korvane::SDF::Obj;

namespace {
// date_update with the date alone writes back to the bound object.
bool update_bound(Date& date) { return date.Update(); }
}  // namespace

VLM_CLASS(Date) {
  c.add(overloaded<"new_Date", Ctor<Date>, Ctor<Date, Obj>, Ctor<Date, const Date&>,
                   Ctor<Date, QVX_UInt16, char, char, char, char, char>>());
  c.add(method<"Date_IsValid", &Date::IsValid>());
  c.add(method<"Date_SetCurrentTime", &Date::SetCurrentTime>());
  c.add(method<"Date_Attach", &Date::Attach>());
  c.add(overloaded<"Date_Update", SelfFunction<&update_bound>, Method<&Date::Update>>());
  c.add(method<"Date_GetYear", &Date::GetYear>());
  c.add(method<"Date_GetMonth", &Date::GetMonth>());
  c.add(method<"Date_GetDay", &Date::GetDay>());
  c.add(method<"Date_GetHour", &Date::GetHour>());
  c.add(method<"Date_GetMinute", &Date::GetMinute>());
  c.add(method<"Date_GetSecond", &Date::GetSecond>());
  c.add(method<"Date_GetUT", &Date::GetUT>());
  c.add(method<"Date_GetUTHour", &Date::GetUTHour>());
  c.add(method<"Date_GetUTMin", &Date::GetUTMin>());
  c.deletes<Date>();
}

}  // namespace vlm
