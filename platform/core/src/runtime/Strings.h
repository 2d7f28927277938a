// The text behind string handles, for other calls of the core that read or
// make strings (objects stored from a text, an object's text read out).
#ifndef QVX_CORE_STRINGS_H
#define QVX_CORE_STRINGS_H

#include <string>

#include "QVX.h"

namespace qvx {

// The units of a live string. Throws Failure "null string handle" or
// "invalid string handle".
std::u16string& StringUnits(QVX_UString str);
// A new string handle holding the units.
QVX_UString NewString(std::u16string units);

}  // namespace qvx

#endif
