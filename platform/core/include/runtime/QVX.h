/* The flat C interface of the core PDF library, libVelmoraC.so.
 *
 * Calling rule: a function returns a QVX_exception_ that is null on success;
 * the handle acted on comes first, then the inputs, then the out-parameters
 * that receive the results. A few functions return their value directly (the
 * corner accessors of QVX_rect, for example); the error functions return no
 * error handle. Error handles are owned by the library and are never released
 * by a caller. Every handle the library hands out is checked on each use: a
 * stale or foreign handle is reported as an error, never dereferenced.
 */
#ifndef QVX_H
#define QVX_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define QVX_API __attribute__((visibility("default")))
#else
#define QVX_API
#endif

/* ---- Scalar types ---- */
typedef unsigned char QVX_Bool;
typedef unsigned char QVX_UChar;
typedef unsigned char QVX_UInt8;
typedef signed char QVX_Int8;
typedef int16_t QVX_Int16;
typedef uint16_t QVX_UInt16;
typedef int32_t QVX_Int32;
typedef uint32_t QVX_UInt32;
typedef int64_t QVX_Int64;
typedef uint64_t QVX_UInt64;
typedef uint16_t QVX_Unicode;
typedef ptrdiff_t QVX_Ptrdiff;
typedef size_t QVX_Size;

/* ---- Opaque handles ---- */
struct QVX_exception_s;
typedef struct QVX_exception_s* QVX_exception_;

struct QVX_obj_;
typedef struct QVX_obj_* QVX_Obj;

struct QVX_UString_s;
typedef struct QVX_UString_s* QVX_UString;

/* ---- Plain structures: laid out exactly as declared, read and written in place ---- */
typedef struct QVX_matrix2d {
  double m_a, m_b, m_c, m_d, m_h, m_v;
} QVX_matrix2d, QVX_Matrix2D;

typedef struct QVX_rect {
  double x1, y1, x2, y2;
  QVX_Obj mp_rect;
} QVX_rect, QVX_Rect;

typedef struct QVX_date {
  QVX_UInt16 year;
  char month, day, hour, minute, second;
  char UT, UT_hour, UT_minutes;
  QVX_Obj mp_obj;
} QVX_date, QVX_Date;

typedef struct QVX_chardata {
  QVX_UInt32 char_code;
  double x, y;
  const QVX_UChar* char_data;
  QVX_Int32 bytes;
} QVX_chardata, QVX_CharData;

typedef struct QVX_point {
  double x, y;
} QVX_point, QVX_Point;

typedef struct QVX_quadpoint {
  double p1x, p1y, p2x, p2y, p3x, p3y, p4x, p4y;
} QVX_quadpoint, QVX_QuadPoint;

/* ---- Errors ---- */
/* The error's message; owned by the library, valid while the handle is. */
QVX_API const char* QVX_GetMessage(QVX_exception_ error);
QVX_API QVX_exception_ QVX_CreateException(const char* condition, const char* file, int line,
                                           const char* function, const char* message);
QVX_API QVX_exception_ QVX_CreateExceptionEx(const char* condition, const char* file, int line,
                                             const char* function, const char* message, QVX_UInt32 code);

/* ---- Strings ----
 * Text encodings of QVX_UStringCreateFromCharString: 5 is UTF-8 (invalid
 * sequences become U+FFFD). A length of -1 takes the bytes up to the first zero.
 *
 * Strings hold UTF-16 code units. The encodings in detail:
 *   0 ASCII: bytes from 0x80 up become U+FFFD;
 *   1 PDFDocEncoding and 2 WinAnsiEncoding (Windows-1252) by their tables,
 *     codes they leave undefined becoming U+FFFD;
 *   3 PDF text string: UTF-16BE after a FE FF mark, UTF-8 after EF BB BF
 *     (the mark dropped), PDFDocEncoding otherwise;
 *   4 UTF-16BE and 6 UTF-16LE: unit for unit, a byte-order mark and unpaired
 *     surrogates kept, a trailing odd byte becoming U+FFFD;
 *   5 UTF-8: one U+FFFD per maximal invalid subsequence (overlong forms,
 *     surrogates, values above U+10FFFF, truncated sequences, stray bytes).
 * Any other code, a length below -1, or null bytes with a non-zero length is
 * an error. QVX_UStringCreateFromSubstring takes `count` code units, or with
 * -1 the units up to the first zero unit. QVX_UStringDestroy of a null
 * handle does nothing and succeeds; of any other handle that is not a live
 * string (destroyed already, for one) it is an error. */
enum QVX_TextEncoding {
  e_qvx_ascii_enc = 0,
  e_qvx_pdfdoc_enc = 1,
  e_qvx_winansi_enc = 2,
  e_qvx_pdftext_enc = 3,
  e_qvx_utf16be_enc = 4,
  e_qvx_utf8 = 5,
  e_qvx_utf16le_enc = 6
};

QVX_API QVX_exception_ QVX_UStringCreate(QVX_UString* result);
QVX_API QVX_exception_ QVX_UStringCopy(QVX_UString source, QVX_UString* result);
QVX_API QVX_exception_ QVX_UStringCreateFromSubstring(const QVX_Unicode* units, int count, QVX_UString* result);
QVX_API QVX_exception_ QVX_UStringCreateFromCharString(const char* bytes, int length, enum QVX_TextEncoding encoding,
                                                       QVX_UString* result);
QVX_API QVX_exception_ QVX_UStringDestroy(QVX_UString str);
QVX_API QVX_exception_ QVX_UStringAssignUString(QVX_UString str, QVX_UString source);
/* Length in UTF-16 code units. */
QVX_API QVX_exception_ QVX_UStringGetLength(QVX_UString str, int* result);
/* Writes at most size bytes of the UTF-8 form (plus a zero when terminate is set
 * and there is room); count receives the number of bytes the UTF-8 form needs
 * (buffer null and size 0 only measure). Only whole characters are written,
 * so a short buffer gets a valid UTF-8 prefix; the count never includes the
 * zero. Unpaired surrogates become U+FFFD (three bytes). */
QVX_API QVX_exception_ QVX_UStringConvertToUtf8(QVX_UString str, char* buffer, int size, QVX_Bool terminate,
                                                int* count);

/* ---- Rectangles ----
 * The calls work in place on the caller's structure; every pointer is checked
 * (null is an error, and for the direct accessors: reads give 0, writes do
 * nothing). Geometry is that of the normalised rectangle, whatever order the
 * corners are stored in:
 *   Width, Height: |x2 - x1| and |y2 - y1|, never negative;
 *   Contains: true on the border too;
 *   IntersectRect: when the normalised inputs overlap with positive area,
 *     rect becomes the (normalised) common part and the flag is true;
 *     otherwise rect is left as it was and the flag is false; rect may be one
 *     of the inputs; its mp_rect is kept;
 *   Inflate1, Inflate2: normalise, then move each side outwards by the amount
 *     (inwards when negative); a shrink past the middle leaves that dimension
 *     at zero size on the middle line;
 *   Normalize: x1 <= x2 and y1 <= y2.
 * Init sets all five fields (mp_rect null); Assign copies all five; Set and
 * the corner setters change only corners.
 * Attach reads an array object of four numbers into the corners, as stored,
 * and binds the rectangle to it. Update writes the four corners, as stored,
 * into the given array object, or into the bound one when obj is null; the
 * flag is true once written; the binding is not changed. A null, stale or
 * foreign object handle is an error. */
QVX_API QVX_exception_ QVX_RectInit(double x1, double y1, double x2, double y2, QVX_rect* result);
QVX_API QVX_exception_ QVX_RectAttach(QVX_rect* rect, QVX_Obj obj);
QVX_API QVX_exception_ QVX_RectUpdate(QVX_rect* rect, QVX_Obj obj, QVX_Bool* result);
QVX_API QVX_exception_ QVX_RectAssign(QVX_rect* left, const QVX_rect* right);
QVX_API QVX_exception_ QVX_RectSet(QVX_rect* rect, double x1, double y1, double x2, double y2);
QVX_API QVX_exception_ QVX_RectWidth(const QVX_rect* rect, double* result);
QVX_API QVX_exception_ QVX_RectHeight(const QVX_rect* rect, double* result);
QVX_API QVX_exception_ QVX_RectContains(const QVX_rect* rect, double x, double y, QVX_Bool* result);
QVX_API QVX_exception_ QVX_RectIntersectRect(QVX_rect* rect, const QVX_rect* first, const QVX_rect* second,
                                             QVX_Bool* result);
QVX_API QVX_exception_ QVX_RectInflate1(QVX_rect* rect, double amount);
QVX_API QVX_exception_ QVX_RectInflate2(QVX_rect* rect, double x, double y);
QVX_API QVX_exception_ QVX_RectNormalize(QVX_rect* rect);
QVX_API double QVX_RectGetX1(const QVX_rect* rect);
QVX_API double QVX_RectGetY1(const QVX_rect* rect);
QVX_API double QVX_RectGetX2(const QVX_rect* rect);
QVX_API double QVX_RectGetY2(const QVX_rect* rect);
QVX_API void QVX_RectSetX1(QVX_rect* rect, double value);
QVX_API void QVX_RectSetY1(QVX_rect* rect, double value);
QVX_API void QVX_RectSetX2(QVX_rect* rect, double value);
QVX_API void QVX_RectSetY2(QVX_rect* rect, double value);

/* ---- Dates ----
 * Init stores the fields as given (no validation), with UT, UT hour and minutes
 * 0 and no object. IsValid checks month 1-12, the day against the month and
 * leap years, hour 0-23, minute and second 0-59, UT one of 0, '+', '-', 'Z'.
 * SetCurrentTime sets the present time in UTC with 'Z'. */
QVX_API QVX_exception_ QVX_DateInit(QVX_UInt16 year, char month, char day, char hour, char minute, char second,
                                    QVX_date* result);
QVX_API QVX_exception_ QVX_DateAssign(QVX_date* left, const QVX_date* right);
QVX_API QVX_exception_ QVX_DateIsValid(const QVX_date* date, QVX_Bool* result);
QVX_API QVX_exception_ QVX_DateAttach(QVX_date* date, QVX_Obj obj);
QVX_API QVX_exception_ QVX_DateUpdate(QVX_date* date, QVX_Obj obj, QVX_Bool* result);
QVX_API void QVX_DateSetCurrentTime(QVX_date* date);
QVX_API QVX_UInt16 QVX_DateGetYear(const QVX_date* date);
QVX_API QVX_UInt8 QVX_DateGetMonth(const QVX_date* date);
QVX_API QVX_UInt8 QVX_DateGetDay(const QVX_date* date);
QVX_API QVX_UInt8 QVX_DateGetHour(const QVX_date* date);
QVX_API QVX_UInt8 QVX_DateGetMinute(const QVX_date* date);
QVX_API QVX_UInt8 QVX_DateGetSecond(const QVX_date* date);
QVX_API QVX_UInt8 QVX_DateGetUT(const QVX_date* date);
QVX_API QVX_UInt8 QVX_DateGetUTHour(const QVX_date* date);
QVX_API QVX_UInt8 QVX_DateGetUTMin(const QVX_date* date);

/* ---- Matrices ----
 * PDF convention: a point is a row vector, x' = a*x + c*y + h and
 * y' = b*x + d*y + v. Concat, Translate and Scale pre-multiply: the given
 * transformation applies first, as the content operator cm does. Rotation
 * angles are in radians, counter-clockwise. Equals compares exactly. Inverse
 * fails when the determinant is 0. */
QVX_API QVX_exception_ QVX_Matrix2DSet(QVX_matrix2d* matrix, double a, double b, double c, double d, double h,
                                       double v);
QVX_API QVX_exception_ QVX_Matrix2DCopy(const QVX_matrix2d* source, QVX_matrix2d* target);
QVX_API QVX_exception_ QVX_Matrix2DConcat(QVX_matrix2d* matrix, double a, double b, double c, double d, double h,
                                          double v);
QVX_API QVX_exception_ QVX_Matrix2DEquals(const QVX_matrix2d* matrix, const QVX_matrix2d* other, QVX_Bool* result);
QVX_API QVX_exception_ QVX_Matrix2DMult(const QVX_matrix2d* matrix, double* x, double* y);
QVX_API QVX_exception_ QVX_Matrix2DInverse(const QVX_matrix2d* matrix, QVX_matrix2d* result);
QVX_API QVX_exception_ QVX_Matrix2DTranslate(QVX_matrix2d* matrix, double h, double v);
QVX_API QVX_exception_ QVX_Matrix2DScale(QVX_matrix2d* matrix, double h, double v);
QVX_API QVX_exception_ QVX_Matrix2DCreateZeroMatrix(QVX_matrix2d* result);
QVX_API QVX_exception_ QVX_Matrix2DCreateIdentityMatrix(QVX_matrix2d* result);
QVX_API QVX_exception_ QVX_Matrix2DCreateRotationMatrix(QVX_matrix2d* result, double angle);

#ifdef __cplusplus
}
#endif

/* The rest of the interface, by area. */
#include "QVX_objects.h"    /* SDF objects, object sets, dictionary iterators */
#include "QVX_containers.h" /* core iterators and the test producers of them */
#include "QVX_library.h"    /* library-wide settings, callbacks, selections */
#include "QVX_filters.h"    /* filters, filter readers and writers */
#include "QVX_documents.h"  /* SDF documents: opening, saving, object table, stream data */
#include "QVX_pdfdoc.h"     /* PDF documents, pages, page sets and the page sequence */
#include "QVX_trees.h"      /* name and number trees */
#include "QVX_security.h"   /* security handlers, document security, signature handlers */
#include "QVX_docinfo.h"    /* document information, viewer preferences, page labels */
#include "QVX_navigation.h" /* destinations, actions, bookmarks, file specifications */
#include "QVX_docfeatures.h" /* trigger and open actions, attachments, tagging, optional content */
#include "QVX_content.h"    /* content elements, graphics states, the content reader */
#include "QVX_graphics.h"   /* colour values and spaces, functions, shadings, patterns, images */
#include "QVX_ocg.h"         /* optional-content configurations, groups, contexts, membership dictionaries */
#include "QVX_struct.h"      /* the logical structure tree: its root, maps, elements, content items */
#include "QVX_pdfa.h"        /* PDF/A checking and conversion */
#include "QVX_fonts.h"      /* fonts: creation, programs, glyph outlines, subsetting at save */
#include "QVX_contentbuild.h" /* content written and built; colours, images and shadings of content */
#include "QVX_annots.h"     /* annotations: the base, border styles, markup kinds, the page's annotation list */
#include "QVX_forms.h"      /* form fields, view changes, FDF documents and fields, XFDF */
#include "QVX_text.h"       /* text extraction, lines, words and styles, highlights, text search */
#include "QVX_render.h"       /* the page rasterizer and page drawing */
#include "QVX_interactive.h" /* geometric, ink, free-text, movie, watermark and link annotations */
#include "QVX_widgets.h"    /* widgets and screens: fields, actions, appearance characteristics */

#endif /* QVX_H */
