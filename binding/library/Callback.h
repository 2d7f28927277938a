// The director of korvane::PDF::Callback: a Callback whose hooks call the
// methods of the same names on a PHP value.
#pragma once

#include "Headers/PDF/Callback.h"

#include "binding/runtime/Director.h"

// Receives the core's callbacks as C++ virtual calls and passes them on to a PHP object. It
// derives from Callback, so the core can hold it as an ordinary callback, and from Swig::Director,
// the part concerned with the PHP value given at construction. The two bases lie at different
// addresses within the object, so moving from one to the other needs a real C++ cast, not a
// reinterpreted pointer.
class SwigDirector_Callback : public korvane::PDF::Callback, public Swig::Director {
 public:
  // Explicit, so that a bare zval pointer is not turned into a director by accident.
  explicit SwigDirector_Callback(zval* self);
  ~SwigDirector_Callback() override;

  // Keep override on the hooks: if a signature drifts from Callback's, the build fails instead of
  // leaving a new function that the core doesn't call.
  void RenderBeginEventProc() override;
  void RenderFinishEventProc(bool cancelled) override;
  void ErrorReportProc(const char* message) override;
  void CurrentPageProc(int current_page, int num_pages) override;
  void JavaScriptEventProc(const char* event_type, const char* json) override;
  void CurrentZoomProc(double zoom) override;
  void ThumbAsyncHandler(int page_num, bool was_thumb_found, const char* thumb_buf, int thumb_width,
                         int thumb_height) override;
  void RequestRenderInWorkerThread() override;
  void FindTextHandler(bool success, korvane::PDF::Selection selection) override;
  void CreateTileProc(char* channel, int cell_number, int x_pos, int y_pos, int width, int height,
                      long long cell_byte_size, bool finished_rendering, bool has_alpha, int page_num,
                      bool is_thumbnail, int a, int b, int c, int d, int e, int f) override;
  void DeluxeCreateTileProc(char* buffer, QVX_UInt32 width, QVX_UInt32 height, QVX_UInt32 stride,
                            QVX_UInt32 page_num, QVX_UInt64 x_page_loc, QVX_UInt64 y_page_loc, QVX_UInt32 page_width,
                            QVX_UInt32 page_height, QVX_UInt32 x_in_page, QVX_UInt32 y_in_page,
                            QVX_UInt32 canvas_number, int cell_number, int thumbnail_id, int level,
                            int flags) override;
  void RemoveTileProc(int canvas_number, QVX_Int64 cell_number, int thumbnail_id, int level) override;
  void PartDownloadedProc(int download_type, QVX_PDFDoc doc, QVX_UInt32 page_num, QVX_UInt32 obj_num,
                          const char* message) override;
};
