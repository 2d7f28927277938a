// korvane::PDF::Callback and its director.
#include "binding/library/Callback.h"

#include "binding/runtime/Hooks.h"

using korvane::PDF::Callback;
using korvane::PDF::Selection;

// ---------------------------------------------------------------------------
// The director: each hook calls the script method of the same name with the
// hook's arguments as PHP values. Values for data that lives only for the
// call (the selection, the 64-bit values, the document handle) are script
// objects that stop converting when the method returns.

SwigDirector_Callback::SwigDirector_Callback(zval* self) : Callback(), Swig::Director(self) {}

// Nothing of its own to release; the destructors of Callback and Swig::Director run after this
// empty body.
SwigDirector_Callback::~SwigDirector_Callback() {}

// The pattern of the hooks below: a fresh HookCall collects the arguments, then run calls the
// named method on the PHP object that swig_get_self returns. run has to come last, since arguments
// added after it would miss the call. The hook returns void, so whatever the script method returns
// does not reach the caller.
void SwigDirector_Callback::RenderBeginEventProc() {
  vlm::HookCall call;
  call.run(swig_get_self(), "RenderBeginEventProc");
}

void SwigDirector_Callback::RenderFinishEventProc(bool cancelled) {
  vlm::HookCall call;
  call.flag(cancelled);
  call.run(swig_get_self(), "RenderFinishEventProc");
}

void SwigDirector_Callback::ErrorReportProc(const char* message) {
  vlm::HookCall call;
  call.text(message);
  call.run(swig_get_self(), "ErrorReportProc");
}

// The script method gets its arguments by position, so only the order of these calls tells the
// page from the count: page 3 of 10 arrives as 3, 10.
void SwigDirector_Callback::CurrentPageProc(int current_page, int num_pages) {
  vlm::HookCall call;
  call.integer(current_page);
  call.integer(num_pages);
  call.run(swig_get_self(), "CurrentPageProc");
}

void SwigDirector_Callback::JavaScriptEventProc(const char* event_type, const char* json) {
  vlm::HookCall call;
  call.text(event_type);
  call.text(json);
  call.run(swig_get_self(), "JavaScriptEventProc");
}

void SwigDirector_Callback::CurrentZoomProc(double zoom) {
  vlm::HookCall call;
  call.number(zoom);
  call.run(swig_get_self(), "CurrentZoomProc");
}

void SwigDirector_Callback::ThumbAsyncHandler(int page_num, bool was_thumb_found, const char* thumb_buf,
                                              int thumb_width, int thumb_height) {
  vlm::HookCall call;
  call.integer(page_num);
  call.flag(was_thumb_found);
  call.text(thumb_buf);
  call.integer(thumb_width);
  call.integer(thumb_height);
  call.run(swig_get_self(), "ThumbAsyncHandler");
}

void SwigDirector_Callback::RequestRenderInWorkerThread() {
  vlm::HookCall call;
  call.run(swig_get_self(), "RequestRenderInWorkerThread");
}

void SwigDirector_Callback::FindTextHandler(bool success, Selection selection) {
  vlm::HookCall call;
  call.flag(success);
  // selection is a by-value parameter, so this address points to the hook's own copy, which is
  // gone once the hook returns.
  call.borrowed(&selection, vlm::T_p_korvane__PDF__Selection);
  call.run(swig_get_self(), "FindTextHandler");
}

// Hands on seventeen arguments. They are added in the order of the C++ parameters, which is the
// order a script method has to declare them in.
void SwigDirector_Callback::CreateTileProc(char* channel, int cell_number, int x_pos, int y_pos, int width,
                                           int height, long long cell_byte_size, bool finished_rendering,
                                           bool has_alpha, int page_num, bool is_thumbnail, int a, int b, int c,
                                           int d, int e, int f) {
  vlm::HookCall call;
  call.text(channel);
  // The loop adds the values in list order. A braced list needs one element type, so it ends
  // before cell_byte_size, which is a long long.
  for (int v : {cell_number, x_pos, y_pos, width, height}) call.integer(v);
  // PHP integers here are C longs, 32 bits wide on some platforms, where a size such as 5000000000
  // would not fit. The value goes as an object pointing to the parameter instead.
  call.borrowed(&cell_byte_size, vlm::T_p_long_long);
  call.flag(finished_rendering);
  call.flag(has_alpha);
  call.integer(page_num);
  call.flag(is_thumbnail);
  // The last six of the seventeen, passed on as they come.
  for (int v : {a, b, c, d, e, f}) call.integer(v);
  call.run(swig_get_self(), "CreateTileProc");
}

// Hands on sixteen arguments in parameter order: the buffer, four unsigned values, two 64-bit
// locations, five more unsigned values and four ints. The loops are split where the type changes,
// so a new parameter must go into the loop that keeps its position.
void SwigDirector_Callback::DeluxeCreateTileProc(char* buffer, QVX_UInt32 width, QVX_UInt32 height,
                                                 QVX_UInt32 stride, QVX_UInt32 page_num, QVX_UInt64 x_page_loc,
                                                 QVX_UInt64 y_page_loc, QVX_UInt32 page_width,
                                                 QVX_UInt32 page_height, QVX_UInt32 x_in_page,
                                                 QVX_UInt32 y_in_page, QVX_UInt32 canvas_number, int cell_number,
                                                 int thumbnail_id, int level, int flags) {
  vlm::HookCall call;
  call.text(buffer);
  // The cast makes the change from unsigned to the signed PHP integer explicit. With a 64-bit long
  // each 32-bit value keeps its size, 4294967295 included.
  for (QVX_UInt32 v : {width, height, stride, page_num}) call.integer(static_cast<long>(v));
  // The two 64-bit locations go as objects pointing to the parameters, for the same reason as
  // cell_byte_size in CreateTileProc.
  call.borrowed(&x_page_loc, vlm::T_p_UInt64);
  call.borrowed(&y_page_loc, vlm::T_p_UInt64);
  for (QVX_UInt32 v : {page_width, page_height, x_in_page, y_in_page, canvas_number})
    call.integer(static_cast<long>(v));
  // These four are int, so they cannot join the unsigned list above and need no cast.
  for (int v : {cell_number, thumbnail_id, level, flags}) call.integer(v);
  call.run(swig_get_self(), "DeluxeCreateTileProc");
}

void SwigDirector_Callback::RemoveTileProc(int canvas_number, QVX_Int64 cell_number, int thumbnail_id, int level) {
  vlm::HookCall call;
  call.integer(canvas_number);
  // cell_number is 64 bits wide here but an int in the two tile creation hooks. The script method
  // therefore gets an object in this hook and a plain integer in those.
  call.borrowed(&cell_number, vlm::T_p_Int64);
  call.integer(thumbnail_id);
  call.integer(level);
  call.run(swig_get_self(), "RemoveTileProc");
}

void SwigDirector_Callback::PartDownloadedProc(int download_type, QVX_PDFDoc doc, QVX_UInt32 page_num,
                                               QVX_UInt32 obj_num, const char* message) {
  vlm::HookCall call;
  call.integer(download_type);
  // The handle itself is not converted: the script gets an object that points to this parameter,
  // tagged as a pointer to QVX_PDFDoc.
  call.borrowed(&doc, vlm::T_p_QVX_PDFDoc);
  call.integer(static_cast<long>(page_num));
  call.integer(static_cast<long>(obj_num));
  call.text(message);
  call.run(swig_get_self(), "PartDownloadedProc");
}

// ---------------------------------------------------------------------------
// Flat functions.

namespace vlm {
namespace {

using UInt64Cell = CellOf<QVX_UInt64, T_p_UInt64>;
using Int64Cell = CellOf<QVX_Int64, T_p_Int64>;
using DocCell = CellOf<QVX_PDFDoc, T_p_QVX_PDFDoc>;
using User = UserData<Callback>;

// The class layer's own hooks, called directly (they do nothing).
void up_render_begin(Callback& cb) { cb.Callback::RenderBeginEventProc(); }
// The qualified name turns virtual dispatch off. With a plain cb.RenderFinishEventProc, a script
// method that calls its parent's version would land in the director's override, which calls the
// same script method again, without end. Every up_ function here keeps the Callback:: for this
// reason.
void up_render_finish(Callback& cb, bool cancelled) { cb.Callback::RenderFinishEventProc(cancelled); }
void up_error_report(Callback& cb, const char* message) { cb.Callback::ErrorReportProc(message); }
void up_current_page(Callback& cb, int current, int count) { cb.Callback::CurrentPageProc(current, count); }
void up_javascript_event(Callback& cb, const char* type, const char* json) {
  cb.Callback::JavaScriptEventProc(type, json);
}
void up_current_zoom(Callback& cb, double zoom) { cb.Callback::CurrentZoomProc(zoom); }
void up_thumb_async(Callback& cb, int page, bool found, const char* buf, int width, int height) {
  cb.Callback::ThumbAsyncHandler(page, found, buf, width, height);
}
void up_request_render(Callback& cb) { cb.Callback::RequestRenderInWorkerThread(); }
// The hook takes its Selection by value, so the caller's object is copied here and stays
// untouched.
void up_find_text(Callback& cb, bool success, const Selection& selection) {
  cb.Callback::FindTextHandler(success, selection);
}
// The hook wants a char* and a long long, which is why channel and size arrive in the wrapper
// types WritableText and LongLong and are unwrapped with .value. The other arguments pass straight
// through.
void up_create_tile(Callback& cb, WritableText channel, int cell, int x, int y, int width, int height, LongLong size,
                    bool finished, bool alpha, int page, bool thumb, int a, int b, int c, int d, int e, int f) {
  cb.Callback::CreateTileProc(channel.value, cell, x, y, width, height, size.value, finished, alpha, page, thumb, a, b,
                              c, d, e, f);
}
// buffer is unwrapped by hand, while x_loc and y_loc are passed as they are: the cells convert
// themselves to the 64-bit type the hook takes.
void up_deluxe_create_tile(Callback& cb, WritableText buffer, QVX_UInt32 width, QVX_UInt32 height, QVX_UInt32 stride,
                           QVX_UInt32 page, UInt64Cell x_loc, UInt64Cell y_loc, QVX_UInt32 page_width,
                           QVX_UInt32 page_height, QVX_UInt32 x_in_page, QVX_UInt32 y_in_page, QVX_UInt32 canvas,
                           int cell, int thumb, int level, int flags) {
  cb.Callback::DeluxeCreateTileProc(buffer.value, width, height, stride, page, x_loc, y_loc, page_width, page_height,
                                    x_in_page, y_in_page, canvas, cell, thumb, level, flags);
}
void up_remove_tile(Callback& cb, int canvas, Int64Cell cell, int thumb, int level) {
  cb.Callback::RemoveTileProc(canvas, cell, thumb, level);
}
// doc is a cell that converts to the raw handle in the call, so no .value is needed.
void up_part_downloaded(Callback& cb, int type, DocCell doc, QVX_UInt32 page, QVX_UInt32 obj, const char* message) {
  cb.Callback::PartDownloadedProc(type, doc, page, obj, message);
}

// The hooks whose parameters need the callback kinds, through the virtual table.
void create_tile(Callback& cb, WritableText channel, int cell, int x, int y, int width, int height, LongLong size,
                 bool finished, bool alpha, int page, bool thumb, int a, int b, int c, int d, int e, int f) {
  // Takes the same arguments as up_create_tile, but the unqualified call is virtual: on a
  // SwigDirector_Callback it runs the override above and so reaches the script method. The two
  // parameter lists have to stay alike, because both serve the one script function
  // Callback_CreateTileProc.
  cb.CreateTileProc(channel.value, cell, x, y, width, height, size.value, finished, alpha, page, thumb, a, b, c, d, e,
                    f);
}
// The virtual counterpart of up_deluxe_create_tile, with the same parameters in the same order.
void deluxe_create_tile(Callback& cb, WritableText buffer, QVX_UInt32 width, QVX_UInt32 height, QVX_UInt32 stride,
                        QVX_UInt32 page, UInt64Cell x_loc, UInt64Cell y_loc, QVX_UInt32 page_width,
                        QVX_UInt32 page_height, QVX_UInt32 x_in_page, QVX_UInt32 y_in_page, QVX_UInt32 canvas,
                        int cell, int thumb, int level, int flags) {
  cb.DeluxeCreateTileProc(buffer.value, width, height, stride, page, x_loc, y_loc, page_width, page_height, x_in_page,
                          y_in_page, canvas, cell, thumb, level, flags);
}
void remove_tile(Callback& cb, int canvas, Int64Cell cell, int thumb, int level) {
  cb.RemoveTileProc(canvas, cell, thumb, level);
}
// The virtual counterpart of up_part_downloaded; the cell again converts to the handle in the
// call.
void part_downloaded(Callback& cb, int type, DocCell doc, QVX_UInt32 page, QVX_UInt32 obj, const char* message) {
  cb.PartDownloadedProc(type, doc, page, obj, message);
}

// The trampolines, with the user data checked to be a Callback. Flags pass
// as the core's one-byte flags.
QVX_Bool byte(bool flag) { return flag ? 1 : 0; }

// The place of the user data differs between these functions and follows the Static function each
// one calls. It comes first for render begin and finish and for the three tile functions, and last
// for errors, pages, JavaScript events, zoom, thumbnails, found text and downloaded parts. Scripts
// have to pass it in the same place.
void static_render_begin(User u) { Callback::StaticRenderBeginEventProc(u); }
void static_render_finish(User u, bool cancelled) { Callback::StaticRenderFinishEventProc(u, byte(cancelled)); }
void static_error_report(const char* message, User u) { Callback::StaticErrorReportProc(message, u); }
void static_current_page(int current, int count, User u) { Callback::StaticCurrentPageProc(current, count, u); }
void static_javascript_event(const char* type, const char* json, User u) {
  Callback::StaticJavaScriptEventProc(type, json, u);
}
void static_current_zoom(double zoom, User u) { Callback::StaticCurrentZoomProc(zoom, u); }
void static_thumb_async(int page, bool found, const char* buf, int width, int height, User u) {
  Callback::StaticThumbAsyncHandler(page, byte(found), buf, width, height, u);
}
void static_request_render(User u) { Callback::StaticRequestRenderInWorkerThread(u); }
// success is passed on without byte. Should the target take an integer type, the language itself
// turns true into 1 and false into 0.
void static_find_text(bool success, const Selection& selection, User u) {
  Callback::StaticFindTextHandler(success, selection, u);
}
// Three flags go through byte here, finished, alpha and thumb; channel and size are unwrapped as
// in create_tile.
void static_create_tile(User u, WritableText channel, int cell, int x, int y, int width, int height, LongLong size,
                        bool finished, bool alpha, int page, bool thumb, int a, int b, int c, int d, int e, int f) {
  Callback::StaticCreateTileProc(u, channel.value, cell, x, y, width, height, size.value, byte(finished), byte(alpha),
                                 page, byte(thumb), a, b, c, d, e, f);
}
void static_deluxe_create_tile(User u, WritableText buffer, QVX_UInt32 width, QVX_UInt32 height, QVX_UInt32 stride,
                               QVX_UInt32 page, UInt64Cell x_loc, UInt64Cell y_loc, QVX_UInt32 page_width,
                               QVX_UInt32 page_height, QVX_UInt32 x_in_page, QVX_UInt32 y_in_page, QVX_UInt32 canvas,
                               int cell, int thumb, int level, int flags) {
  Callback::StaticDeluxeCreateTileProc(u, buffer.value, width, height, stride, page, x_loc, y_loc, page_width,
                                       page_height, x_in_page, y_in_page, canvas, cell, thumb, level, flags);
}
void static_remove_tile(User u, int canvas, Int64Cell cell, int thumb, int level) {
  Callback::StaticRemoveTileProc(u, canvas, cell, thumb, level);
}
// The user data is last here, although the other functions that deal in cells, the deluxe and
// remove tile ones, take it first.
void static_part_downloaded(int type, DocCell doc, QVX_UInt32 page, QVX_UInt32 obj, const char* message, User u) {
  Callback::StaticPartDownloadedProc(type, doc, page, obj, message, u);
}

}  // namespace

// Every hook gets a director_method entry, and each has a static counterpart further down that
// takes user data in place of the object.
VLM_CLASS(Callback) {
  // Scripts get a SwigDirector_Callback, not a plain Callback. Only the director overrides the
  // hooks to call PHP; on a plain Callback the class's own hooks would run, and they do nothing.
  c.add(flat<"new_Callback", DirectorCtor<Callback, SwigDirector_Callback>>());
  // The strings are the flat function name, the class and the hook. Two targets follow: first the
  // class's own hook, called directly, then the virtual one. Swapping them would exchange the
  // calls that stop at Callback with those that reach the script. The hook name also has to match
  // the one its override gives to run.
  c.add(director_method<"Callback_RenderBeginEventProc", "Callback", "RenderBeginEventProc",
                        SelfFunction<&up_render_begin>, Method<&Callback::RenderBeginEventProc>>());
  c.add(director_method<"Callback_RenderFinishEventProc", "Callback", "RenderFinishEventProc",
                        SelfFunction<&up_render_finish>, Method<&Callback::RenderFinishEventProc>>());
  c.add(director_method<"Callback_ErrorReportProc", "Callback", "ErrorReportProc", SelfFunction<&up_error_report>,
                        Method<&Callback::ErrorReportProc>>());
  c.add(director_method<"Callback_CurrentPageProc", "Callback", "CurrentPageProc", SelfFunction<&up_current_page>,
                        Method<&Callback::CurrentPageProc>>());
  c.add(director_method<"Callback_JavaScriptEventProc", "Callback", "JavaScriptEventProc",
                        SelfFunction<&up_javascript_event>, Method<&Callback::JavaScriptEventProc>>());
  c.add(director_method<"Callback_CurrentZoomProc", "Callback", "CurrentZoomProc", SelfFunction<&up_current_zoom>,
                        Method<&Callback::CurrentZoomProc>>());
  c.add(director_method<"Callback_ThumbAsyncHandler", "Callback", "ThumbAsyncHandler", SelfFunction<&up_thumb_async>,
                        Method<&Callback::ThumbAsyncHandler>>());
  c.add(director_method<"Callback_RequestRenderInWorkerThread", "Callback", "RequestRenderInWorkerThread",
                        SelfFunction<&up_request_render>, Method<&Callback::RequestRenderInWorkerThread>>());
  c.add(director_method<"Callback_FindTextHandler", "Callback", "FindTextHandler", SelfFunction<&up_find_text>,
                        Method<&Callback::FindTextHandler>>());
  // This and the next three use a function for the virtual target as well, since their char*,
  // 64-bit and handle parameters need the wrapper types. The hooks above bind the member directly.
  c.add(director_method<"Callback_CreateTileProc", "Callback", "CreateTileProc", SelfFunction<&up_create_tile>,
                        SelfFunction<&create_tile>>());
  c.add(director_method<"Callback_DeluxeCreateTileProc", "Callback", "DeluxeCreateTileProc",
                        SelfFunction<&up_deluxe_create_tile>, SelfFunction<&deluxe_create_tile>>());
  c.add(director_method<"Callback_RemoveTileProc", "Callback", "RemoveTileProc", SelfFunction<&up_remove_tile>,
                        SelfFunction<&remove_tile>>());
  c.add(director_method<"Callback_PartDownloadedProc", "Callback", "PartDownloadedProc",
                        SelfFunction<&up_part_downloaded>, SelfFunction<&part_downloaded>>());
  // Bound with function, because these take no Callback object in front; their only link to one is
  // the user data argument.
  c.add(function<"Callback_StaticRenderBeginEventProc", &static_render_begin>());
  c.add(function<"Callback_StaticRenderFinishEventProc", &static_render_finish>());
  c.add(function<"Callback_StaticErrorReportProc", &static_error_report>());
  c.add(function<"Callback_StaticCurrentPageProc", &static_current_page>());
  c.add(function<"Callback_StaticJavaScriptEventProc", &static_javascript_event>());
  c.add(function<"Callback_StaticCurrentZoomProc", &static_current_zoom>());
  c.add(function<"Callback_StaticThumbAsyncHandler", &static_thumb_async>());
  c.add(function<"Callback_StaticRequestRenderInWorkerThread", &static_request_render>());
  c.add(function<"Callback_StaticFindTextHandler", &static_find_text>());
  c.add(function<"Callback_StaticCreateTileProc", &static_create_tile>());
  c.add(function<"Callback_StaticDeluxeCreateTileProc", &static_deluxe_create_tile>());
  c.add(function<"Callback_StaticRemoveTileProc", &static_remove_tile>());
  c.add(function<"Callback_StaticPartDownloadedProc", &static_part_downloaded>());
  // Written as plain numbers from 0 to 6 and without the Callback_ prefix. No enumeration is named
  // here, so the compiler cannot notice if a value stops matching the library, and scripts that
  // use these names rely on both staying as they are.
  c.constant("e_downloadedtype_page", 0);
  c.constant("e_downloadedtype_thumb", 1);
  c.constant("e_downloadedtype_named_dests", 2);
  c.constant("e_downloadedtype_outline", 3);
  c.constant("e_downloadedtype_finished", 4);
  c.constant("e_downloadedtype_failed", 5);
  c.constant("e_downloadedtype_opened", 6);
  c.deletes<Callback>();
}

}  // namespace vlm
