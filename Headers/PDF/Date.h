// korvane::PDF::Date: a PDF date on the core's plain structure; every operation
// is one core call on the structure itself, which can be bound to the object
// of a document that holds the date.
#pragma once

#include "Headers/SDF/Obj.h"

namespace korvane {
namespace PDF {

class Date : public QVX_date {
 public:
  Date() : QVX_date() { Check(QVX_DateInit(2008, 1, 1, 0, 0, 0, this)); }
  Date(SDF::Obj obj) : QVX_date() { Check(QVX_DateAttach(this, obj.mp_obj)); }
  Date(QVX_UInt16 pyear, char pmonth, char pday, char phour, char pminute, char psecond) : QVX_date() {
    Check(QVX_DateInit(pyear, pmonth, pday, phour, pminute, psecond, this));
  }
  Date(const Date& other) : QVX_date() { Check(QVX_DateAssign(this, &other)); }
  Date& operator=(const Date& other) {
    Check(QVX_DateAssign(this, &other));
    return *this;
  }

  bool IsValid() const {
    QVX_Bool result = 0;
    Check(QVX_DateIsValid(this, &result));
    return result != 0;
  }
  void SetCurrentTime() { QVX_DateSetCurrentTime(this); }
  void Attach(SDF::Obj obj) { Check(QVX_DateAttach(this, obj.mp_obj)); }
  bool Update(SDF::Obj obj = SDF::Obj(static_cast<QVX_Obj>(nullptr))) {
    QVX_Bool result = 0;
    Check(QVX_DateUpdate(this, obj.mp_obj, &result));
    return result != 0;
  }

  QVX_UInt16 GetYear() { return QVX_DateGetYear(this); }
  QVX_UInt8 GetMonth() { return QVX_DateGetMonth(this); }
  QVX_UInt8 GetDay() { return QVX_DateGetDay(this); }
  QVX_UInt8 GetHour() { return QVX_DateGetHour(this); }
  QVX_UInt8 GetMinute() { return QVX_DateGetMinute(this); }
  QVX_UInt8 GetSecond() { return QVX_DateGetSecond(this); }
  QVX_UInt8 GetUT() { return QVX_DateGetUT(this); }
  QVX_UInt8 GetUTHour() { return QVX_DateGetUTHour(this); }
  QVX_UInt8 GetUTMin() { return QVX_DateGetUTMin(this); }
};

}  // namespace PDF
}  // namespace korvane
