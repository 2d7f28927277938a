// korvane::PDF::Callback: receiver of the notifications that the core sends
// while it displays, renders and downloads documents. Each hook does nothing
// here; a derived class overrides what it wants. Each hook has a static
// trampoline of the plain-function shape the core takes, registered with the
// Callback's address as the user data.
#pragma once

#include "Headers/PDF/Selection.h"

namespace korvane {
namespace PDF {

// Turns plain function calls from the core into virtual calls on an object. The core calls a
// static function with the user data, Of casts that pointer back to a Callback, and the matching
// hook runs with its arguments in the same order, flags converted to bool. The class has no fields
// and takes no lock, so a hook runs on whatever thread the core calls from, and the core waits
// until it returns. The object has to outlive its registration, because the trampolines can tell a
// null pointer from an object but not a live object from a deleted one.
class Callback {
 public:
  Callback() {}
  // Virtual so that a derived receiver can be deleted through a Callback pointer. By the time this
  // body runs the derived part is gone and its overrides no longer apply, so stop the
  // notifications before destroying the receiver.
  virtual ~Callback() {}

  virtual void RenderBeginEventProc() {}
  virtual void RenderFinishEventProc(bool cancelled) { (void)cancelled; }
  // The text is passed on as the core's own pointer, without a copy. An override that wants it
  // after returning should copy it into storage of its own.
  virtual void ErrorReportProc(const char* message) { (void)message; }
  virtual void CurrentPageProc(int current_page, int num_pages) {
    (void)current_page;
    (void)num_pages;
  }
  virtual void JavaScriptEventProc(const char* event_type, const char* json) {
    (void)event_type;
    (void)json;
  }
  virtual void CurrentZoomProc(double zoom) { (void)zoom; }
  // Only the width and height come with thumb_buf, no byte count. Test was_thumb_found before
  // reading the buffer.
  virtual void ThumbAsyncHandler(int page_num, bool was_thumb_found, const char* thumb_buf, int thumb_width,
                                 int thumb_height) {
    (void)page_num, (void)was_thumb_found, (void)thumb_buf, (void)thumb_width, (void)thumb_height;
  }
  virtual void RequestRenderInWorkerThread() {}
  // The selection comes by value, so an override may change its copy without affecting the
  // trampoline's.
  virtual void FindTextHandler(bool success, Selection selection) { (void)success, (void)selection; }
  // An override has to repeat this parameter list exactly. With one type changed it becomes a
  // separate function and the empty hook here keeps running; the override keyword makes the
  // compiler catch that.
  virtual void CreateTileProc(char* channel, int cell_number, int x_pos, int y_pos, int width, int height,
                              long long cell_byte_size, bool finished_rendering, bool has_alpha, int page_num,
                              bool is_thumbnail, int a, int b, int c, int d, int e, int f) {
    (void)channel, (void)cell_number, (void)x_pos, (void)y_pos, (void)width, (void)height, (void)cell_byte_size;
    (void)finished_rendering, (void)has_alpha, (void)page_num, (void)is_thumbnail;
    (void)a, (void)b, (void)c, (void)d, (void)e, (void)f;
  }
  // Unlike CreateTileProc this passes a stride and no total byte count. The position within the
  // page is 32 bits wide, but x_page_loc and y_page_loc are 64, so keep them in 64-bit variables.
  virtual void DeluxeCreateTileProc(char* buffer, QVX_UInt32 width, QVX_UInt32 height, QVX_UInt32 stride,
                                    QVX_UInt32 page_num, QVX_UInt64 x_page_loc, QVX_UInt64 y_page_loc,
                                    QVX_UInt32 page_width, QVX_UInt32 page_height, QVX_UInt32 x_in_page,
                                    QVX_UInt32 y_in_page, QVX_UInt32 canvas_number, int cell_number,
                                    int thumbnail_id, int level, int flags) {
    (void)buffer, (void)width, (void)height, (void)stride, (void)page_num, (void)x_page_loc, (void)y_page_loc;
    (void)page_width, (void)page_height, (void)x_in_page, (void)y_in_page, (void)canvas_number;
    (void)cell_number, (void)thumbnail_id, (void)level, (void)flags;
  }
  // The cell number is 64 bits here but an int in both tile-creating hooks, so a table of tiles
  // should use the wider type as its key. The four values are also among those
  // DeluxeCreateTileProc receives.
  virtual void RemoveTileProc(int canvas_number, QVX_Int64 cell_number, int thumbnail_id, int level) {
    (void)canvas_number, (void)cell_number, (void)thumbnail_id, (void)level;
  }
  // The document arrives as a bare core handle, not as a PDFDoc object, and nothing here takes
  // ownership of it.
  virtual void PartDownloadedProc(int download_type, QVX_PDFDoc doc, QVX_UInt32 page_num, QVX_UInt32 obj_num,
                                  const char* message) {
    (void)download_type, (void)doc, (void)page_num, (void)obj_num, (void)message;
  }

  // The trampolines, of the exact shapes the core calls (QVX_library.h); the
  // find-text one takes the selection the viewer's own trampoline made of the
  // core's handle. The user data is the address of a Callback, or null, in
  // which case nothing is called.
  static void StaticRenderBeginEventProc(void* data) {
    // The trampolines are static because a non-static member function needs an object and cannot
    // be passed as a plain function pointer.
    if (Callback* cb = Of(data)) cb->RenderBeginEventProc();
  }
  static void StaticRenderFinishEventProc(void* data, QVX_Bool cancelled) {
    // The comparison turns the core's integer flag into a bool: 0 gives false, and 1 or 2 alike
    // give true.
    if (Callback* cb = Of(data)) cb->RenderFinishEventProc(cancelled != 0);
  }
  static void StaticErrorReportProc(const char* message, void* data) {
    // The user data comes last here but first in the render and tile trampolines. Each order
    // belongs to the function type the core calls, so it cannot be made uniform on this side
    // alone.
    if (Callback* cb = Of(data)) cb->ErrorReportProc(message);
  }
  static void StaticCurrentPageProc(int current_page, int num_pages, void* data) {
    if (Callback* cb = Of(data)) cb->CurrentPageProc(current_page, num_pages);
  }
  static void StaticJavaScriptEventProc(const char* event_type, const char* json, void* data) {
    if (Callback* cb = Of(data)) cb->JavaScriptEventProc(event_type, json);
  }
  static void StaticCurrentZoomProc(double zoom, void* data) {
    if (Callback* cb = Of(data)) cb->CurrentZoomProc(zoom);
  }
  static void StaticThumbAsyncHandler(int page_num, QVX_Bool was_thumb_found, const char* thumb_buf, int thumb_width,
                                      int thumb_height, void* data) {
    if (Callback* cb = Of(data))
      cb->ThumbAsyncHandler(page_num, was_thumb_found != 0, thumb_buf, thumb_width, thumb_height);
  }
  static void StaticRequestRenderInWorkerThread(void* data) {
    if (Callback* cb = Of(data)) cb->RequestRenderInWorkerThread();
  }
  // The hook receives a copy of the selection that lives for the call.
  static void StaticFindTextHandler(bool success, Selection selection, void* data) {
    if (Callback* cb = Of(data)) cb->FindTextHandler(success, selection);
  }
  static void StaticCreateTileProc(void* data, char* channel, int cell_number, int x_pos, int y_pos, int width,
                                   int height, long long cell_byte_size, QVX_Bool finished_rendering,
                                   QVX_Bool has_alpha, int page_num, QVX_Bool is_thumbnail, int a, int b, int c, int d,
                                   int e, int f) {
    // Many neighbouring arguments are plain ints, so two swapped by mistake would still compile.
    // Check this call against the hook's parameters one by one after changing either.
    if (Callback* cb = Of(data))
      cb->CreateTileProc(channel, cell_number, x_pos, y_pos, width, height, cell_byte_size, finished_rendering != 0,
                         has_alpha != 0, page_num, is_thumbnail != 0, a, b, c, d, e, f);
  }
  static void StaticDeluxeCreateTileProc(void* data, char* buffer, QVX_UInt32 width, QVX_UInt32 height,
                                         QVX_UInt32 stride, QVX_UInt32 page_num, QVX_UInt64 x_page_loc,
                                         QVX_UInt64 y_page_loc, QVX_UInt32 page_width, QVX_UInt32 page_height,
                                         QVX_UInt32 x_in_page, QVX_UInt32 y_in_page, QVX_UInt32 canvas_number,
                                         int cell_number, int thumbnail_id, int level, int flags) {
    // Integer types convert silently here too: a 64-bit page location passed in a 32-bit place
    // would lose its upper half without an error.
    if (Callback* cb = Of(data))
      cb->DeluxeCreateTileProc(buffer, width, height, stride, page_num, x_page_loc, y_page_loc, page_width,
                               page_height, x_in_page, y_in_page, canvas_number, cell_number, thumbnail_id, level,
                               flags);
  }
  static void StaticRemoveTileProc(void* data, int canvas_number, QVX_Int64 cell_number, int thumbnail_id,
                                   int level) {
    if (Callback* cb = Of(data)) cb->RemoveTileProc(canvas_number, cell_number, thumbnail_id, level);
  }
  static void StaticPartDownloadedProc(int download_type, QVX_PDFDoc doc, QVX_UInt32 page_num, QVX_UInt32 obj_num,
                                       const char* message, void* data) {
    if (Callback* cb = Of(data)) cb->PartDownloadedProc(download_type, doc, page_num, obj_num, message);
  }

 private:
  // The cast from void* checks nothing, so the registered address must be that of the Callback
  // part. For a receiver with several base classes, convert to Callback* before it becomes void*,
  // or the pointer may name the wrong part of the object. Null stays null.
  static Callback* Of(void* data) { return static_cast<Callback*>(data); }
};

}  // namespace PDF
}  // namespace korvane
