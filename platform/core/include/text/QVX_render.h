/* Part of the core's flat interface; included by QVX.h, not on its own.
 *
 * Rendering: the page rasterizer (QVX_PDFRasterizer), which draws a page
 * into a caller's pixel buffer, and page drawing (QVX_PDFDraw), which draws
 * a page at a resolution or size into a bitmap the core keeps, an image file
 * or an output filter.
 *
 * Drawing
 *  - A page is drawn through the content interpreter (forms, patterns and
 *    Type 3 glyphs entered) with cairo: paths filled, stroked and clipped,
 *    text from the font programs' outlines (unhinted, at the PDF widths; a
 *    font neither embedded nor one of the 14 takes the standard face its
 *    descriptor's flags and name suggest: Courier when fixed-pitch, Times
 *    when serif, Helvetica otherwise, bold and italic by weight, flags and
 *    name), images and image masks with their soft masks, colour keys and
 *    /Decode, shadings of all seven kinds (axial and radial as cairo's
 *    gradients, function-based sampled, meshes as cairo's mesh patterns),
 *    tiling and shading patterns, transparency groups, constant opacity,
 *    blend modes and soft masks. Colours reach RGB through the colour-space
 *    model; overprint is not simulated (the mode is accepted).
 *  - Optional content: through the context set, else the document's default
 *    configuration (/D); hidden content paints nothing.
 *  - Annotations are drawn by default from their normal appearance (/AP /N,
 *    the state /AS names in a state dictionary) placed in /Rect by the rule
 *    of appearance streams (the /BBox through /Matrix, its upright hull
 *    mapped onto /Rect), clipped to it; hidden annotations (/F bit 2) never,
 *    NoView ones (bit 6) not on screen; in print mode exactly those with the
 *    print flag (bit 3). Highlighted fields: widget rectangles get a light
 *    blue wash.
 *  - What drawing checks before it hands anything to cairo: a singular or
 *    non-finite transformation draws nothing; an element with a non-finite
 *    coordinate is skipped; coordinates are clamped to +-2^21 pixels; a line
 *    width of 0 (and with stroke adjustment, any thinner line) is one pixel
 *    wide, one wider than 2^21 pixels that wide; a dash array whose period
 *    is under 0.1 pixel (zeros, negative or tiny dashes) strokes solid; a
 *    tiling cell is drawn at 1 to 2,048 pixels a side whatever its step.
 *  - Faults of the page (an image that does not decode, a font program that
 *    does not read, a form drawing itself, nesting past 32 openings, a
 *    shading that is none) skip the object and are reported through the
 *    error procedure while the call runs, as "page N: <what>", at most 100 a
 *    call, then once "further errors not reported"; the call still succeeds.
 *    A procedure that calls its own renderer (destroys, sets or draws with
 *    it) gets an error of that call; one that closes or changes the
 *    document ends the drawing with an error of the drawing call.
 *  - Large bitmaps are drawn in bands of at most 64 MiB of working pixels,
 *    so a bitmap costs its own bytes and one band.
 *
 * Options of both kinds (SetDrawAnnotations, SetHighlightFields,
 * SetAntiAliasing, SetPathHinting, SetThinLineAdjustment, SetImageSmoothing,
 * SetCaching, SetGamma, SetOCGContext, SetPrintMode, SetOverprint,
 * SetErrorReportProc, SetRasterizerType, SetColorPostProcessMode):
 *  - anti-aliasing on by default; off, shapes are drawn without partial
 *    pixels (a black-on-white page gives only black and white);
 *  - path hinting rounds the corners of filled paths to whole pixels;
 *    thin-line adjustment: the first flag rounds stroked points to pixel
 *    centres, the second draws lines thinner than a pixel one pixel wide;
 *  - image smoothing (first flag, on by default): bilinear filtering, off:
 *    nearest pixel, but for images with /Interpolate; the second flag is
 *    kept and changes nothing;
 *  - caching on (the default) keeps glyph outlines between draws; the
 *    pixels are the same either way;
 *  - gamma g > 0 and finite (else an error, the setting unchanged): each
 *    final 8-bit colour value v becomes round(255 * (v / 255)^(1/g));
 *  - colour post-processing 0 none, 1 invert (255 - v, after gamma); any
 *    other value an error;
 *  - overprint 0, 1, 2 accepted (not simulated), any other an error;
 *  - rasterizer type 0 (built in) only: 1 and any other value are errors at
 *    creation and when set;
 *  - the optional-content context is borrowed (null: the default
 *    configuration); a context destroyed by the time of a draw is an error
 *    of that draw;
 *  - the error procedure (null: none) is called with the message and the
 *    user data given.
 *
 * Rasterizer
 *  - RasterizeToMemory draws into `buffer`: `height` rows of `stride`
 *    bytes, of which the first width * components are pixels: components 1
 *    gray, 3 B G R, 4 B G R A (premultiplied alpha when `premultiply`, else
 *    straight). `matrix` maps the page's user space to pixels (x to the
 *    right, y down from the first row). The page's crop box is the page:
 *    white is painted under it, then its content and annotations; `clip`
 *    (user space) and `second_clip` (pixels), when given, cut the drawing.
 *    Pixels outside the page and the clips, and the row bytes past width *
 *    components, are left as they are. Refused before anything is drawn:
 *    a width or height below 0 or above 32,767, components other than 1, 3
 *    and 4, a stride below width * components, height * stride above
 *    2,147,483,647, a null buffer when height * stride is not 0. With a 0
 *    product nothing is drawn. `reserved` is not read.
 *  - UpdateBuffer succeeds and does nothing; GetRasterizerType and
 *    GetColorPostProcessMode answer the settings.
 *
 * Page drawing
 *  - Created at a resolution (dpi > 0 and finite, else an error). The page
 *    box (0 media, 1 crop (the default), 2 bleed, 3 trim, 4 art) is the
 *    bitmap; SetRotate (0 to 3 quarter turns clockwise) adds to the page's
 *    /Rotate. A side is ceil(points * user unit * dpi / 72), as pdftoppm
 *    computes it (1 for an empty box). SetImageSize (sides > 0) draws at
 *    that size instead: keeping the aspect (flag set), the page fits the
 *    sides (the longer one exactly, the other rounded); else stretched to
 *    both. Of SetDPI and SetImageSize the later wins. A bitmap has at most
 *    32,767 pixels a side and 2,147,483,647 pixel bytes: more is an error
 *    naming the pixels, the resolution and the limit, before anything is
 *    allocated.
 *  - The page is painted white (SetDefaultPageColor), or left transparent
 *    (alpha 0) with SetPageTransparent; SetFlipYAxis puts the bottom row
 *    first.
 *  - GetBitmap formats: 0 RGBA, 1 BGRA, 2 RGB, 3 BGR, 4 gray, 5 gray and
 *    alpha, 6 CMYK (the device formulas of the colour-space model); stride
 *    width * bytes per pixel; alpha straight unless `premultiply`; colour
 *    without alpha is the straight colour. The buffer stays the
 *    renderer's, valid until its next call.
 *  - Export formats, in any case: "PNG", "JPEG" or "JPG" (quality 85),
 *    "TIFF" or "TIF" (Deflate), "BMP" (24-bit), "RAW" (the RGB bytes, no
 *    header); another is an error listing these. The export parameters (a
 *    dictionary, or null): /Quality 1 to 100 (JPEG), /Gray (gray pixels),
 *    /Alpha (with alpha: PNG, TIFF, RAW; JPEG and BMP ignore it). RAW with
 *    /Alpha gives RGBA bytes, with /Gray gray, with both gray and alpha. A
 *    file is written beside its path and renamed into place once complete;
 *    a stream export writes exactly those bytes into an output filter (an
 *    input filter is refused), which stays the caller's.
 *
 * Handles: created by Create (the caller destroys them); Destroy of a null
 * handle does nothing; a stale handle (destroyed already, of another kind)
 * is an error everywhere, never a second release. A draw whose page's
 * document is closed is an error.
 */
#ifndef QVX_RENDER_H
#define QVX_RENDER_H

#ifdef __cplusplus
extern "C" {
#endif

struct QVX_PDFRasterizer_s;
typedef struct QVX_PDFRasterizer_s* QVX_PDFRasterizer;
struct QVX_PDFDraw_s;
typedef struct QVX_PDFDraw_s* QVX_PDFDraw;

/* ---- Rasterizer ---- */
QVX_API QVX_exception_ QVX_PDFRasterizerCreate(int type, QVX_PDFRasterizer* result);
QVX_API QVX_exception_ QVX_PDFRasterizerDestroy(QVX_PDFRasterizer rasterizer);
QVX_API QVX_exception_ QVX_PDFRasterizerRasterizeToMemory(QVX_PDFRasterizer rasterizer, QVX_Page page,
                                                          QVX_UChar* buffer, int width, int height, int stride,
                                                          int components, QVX_Bool premultiply,
                                                          const QVX_Matrix2D* matrix, const QVX_Rect* clip,
                                                          const QVX_Rect* second_clip, void* reserved);
QVX_API QVX_exception_ QVX_PDFRasterizerSetDrawAnnotations(QVX_PDFRasterizer rasterizer, QVX_Bool flag);
QVX_API QVX_exception_ QVX_PDFRasterizerSetHighlightFields(QVX_PDFRasterizer rasterizer, QVX_Bool flag);
QVX_API QVX_exception_ QVX_PDFRasterizerSetAntiAliasing(QVX_PDFRasterizer rasterizer, QVX_Bool flag);
QVX_API QVX_exception_ QVX_PDFRasterizerSetPathHinting(QVX_PDFRasterizer rasterizer, QVX_Bool flag);
QVX_API QVX_exception_ QVX_PDFRasterizerSetThinLineAdjustment(QVX_PDFRasterizer rasterizer, QVX_Bool grid_fit,
                                                              QVX_Bool stroke_adjust);
QVX_API QVX_exception_ QVX_PDFRasterizerSetImageSmoothing(QVX_PDFRasterizer rasterizer, QVX_Bool smoothing,
                                                          QVX_Bool high_quality);
QVX_API QVX_exception_ QVX_PDFRasterizerSetCaching(QVX_PDFRasterizer rasterizer, QVX_Bool flag);
QVX_API QVX_exception_ QVX_PDFRasterizerSetGamma(QVX_PDFRasterizer rasterizer, double gamma);
QVX_API QVX_exception_ QVX_PDFRasterizerSetOCGContext(QVX_PDFRasterizer rasterizer, QVX_OCGContext context);
QVX_API QVX_exception_ QVX_PDFRasterizerSetPrintMode(QVX_PDFRasterizer rasterizer, QVX_Bool flag);
QVX_API QVX_exception_ QVX_PDFRasterizerSetOverprint(QVX_PDFRasterizer rasterizer, int mode);
QVX_API QVX_exception_ QVX_PDFRasterizerSetErrorReportProc(QVX_PDFRasterizer rasterizer, QVX_ErrorReportProc proc,
                                                           void* data);
QVX_API QVX_exception_ QVX_PDFRasterizerSetRasterizerType(QVX_PDFRasterizer rasterizer, int type);
QVX_API QVX_exception_ QVX_PDFRasterizerGetRasterizerType(QVX_PDFRasterizer rasterizer, int* result);
QVX_API QVX_exception_ QVX_PDFRasterizerSetColorPostProcessMode(QVX_PDFRasterizer rasterizer, int mode);
QVX_API QVX_exception_ QVX_PDFRasterizerGetColorPostProcessMode(QVX_PDFRasterizer rasterizer, int* result);
QVX_API QVX_exception_ QVX_PDFRasterizerUpdateBuffer(QVX_PDFRasterizer rasterizer);

/* ---- Page drawing ---- */
QVX_API QVX_exception_ QVX_PDFDrawCreate(double dpi, QVX_PDFDraw* result);
QVX_API QVX_exception_ QVX_PDFDrawDestroy(QVX_PDFDraw draw);
QVX_API QVX_exception_ QVX_PDFDrawSetRasterizerType(QVX_PDFDraw draw, int type);
QVX_API QVX_exception_ QVX_PDFDrawSetDPI(QVX_PDFDraw draw, double dpi);
QVX_API QVX_exception_ QVX_PDFDrawSetImageSize(QVX_PDFDraw draw, int width, int height, QVX_Bool keep_aspect);
QVX_API QVX_exception_ QVX_PDFDrawSetPageBox(QVX_PDFDraw draw, int box);
QVX_API QVX_exception_ QVX_PDFDrawSetFlipYAxis(QVX_PDFDraw draw, QVX_Bool flag);
QVX_API QVX_exception_ QVX_PDFDrawSetRotate(QVX_PDFDraw draw, int rotation);
QVX_API QVX_exception_ QVX_PDFDrawSetDrawAnnotations(QVX_PDFDraw draw, QVX_Bool flag);
QVX_API QVX_exception_ QVX_PDFDrawSetHighlightFields(QVX_PDFDraw draw, QVX_Bool flag);
QVX_API QVX_exception_ QVX_PDFDrawSetAntiAliasing(QVX_PDFDraw draw, QVX_Bool flag);
QVX_API QVX_exception_ QVX_PDFDrawSetPathHinting(QVX_PDFDraw draw, QVX_Bool flag);
QVX_API QVX_exception_ QVX_PDFDrawSetThinLineAdjustment(QVX_PDFDraw draw, QVX_Bool grid_fit, QVX_Bool stroke_adjust);
QVX_API QVX_exception_ QVX_PDFDrawSetImageSmoothing(QVX_PDFDraw draw, QVX_Bool smoothing, QVX_Bool high_quality);
QVX_API QVX_exception_ QVX_PDFDrawSetCaching(QVX_PDFDraw draw, QVX_Bool flag);
QVX_API QVX_exception_ QVX_PDFDrawSetGamma(QVX_PDFDraw draw, double gamma);
QVX_API QVX_exception_ QVX_PDFDrawSetOCGContext(QVX_PDFDraw draw, QVX_OCGContext context);
QVX_API QVX_exception_ QVX_PDFDrawSetPrintMode(QVX_PDFDraw draw, QVX_Bool flag);
QVX_API QVX_exception_ QVX_PDFDrawSetDefaultPageColor(QVX_PDFDraw draw, QVX_UInt8 r, QVX_UInt8 g, QVX_UInt8 b);
QVX_API QVX_exception_ QVX_PDFDrawSetPageTransparent(QVX_PDFDraw draw, QVX_Bool flag);
QVX_API QVX_exception_ QVX_PDFDrawSetOverprint(QVX_PDFDraw draw, int mode);
QVX_API QVX_exception_ QVX_PDFDrawSetColorPostProcessMode(QVX_PDFDraw draw, int mode);
QVX_API QVX_exception_ QVX_PDFDrawSetErrorReportProc(QVX_PDFDraw draw, QVX_ErrorReportProc proc, void* data);
QVX_API QVX_exception_ QVX_PDFDrawExport(QVX_PDFDraw draw, QVX_Page page, QVX_UString path, const char* format,
                                         QVX_Obj parameters);
QVX_API QVX_exception_ QVX_PDFDrawExportStream(QVX_PDFDraw draw, QVX_Page page, QVX_Filter filter, const char* format,
                                               QVX_Obj parameters);
QVX_API QVX_exception_ QVX_PDFDrawGetBitmap(QVX_PDFDraw draw, QVX_Page page, int* width, int* height, int* stride,
                                            double* dpi, int format, QVX_Bool premultiply, const QVX_UChar** buffer);

#ifdef __cplusplus
}
#endif

#endif /* QVX_RENDER_H */
