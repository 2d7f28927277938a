/* Part of the core's flat interface; included by QVX.h, not on its own.
 *
 * Graphics resources: colour values, colour spaces, functions, shadings,
 * pattern colours, images and the filters giving an image's pixels as RGB.
 *
 * Colour values (QVX_ColorPt). A plain structure of five words: word 0 is
 * null or the handle of storage the structure owns, words 1 to 4 hold up to
 * four components. A value of up to four components keeps no count: indexes
 * 0 to 3 are valid and a component never set reads 0. SetColorantNum(n),
 * 1 <= n <= 32, with n above four moves the components into storage of n
 * components (word 0, words 1 to 4 then 0) and indexes from n on are
 * refused; with n up to four it releases storage and clears components from
 * n on. Init writes all five words (it never reads word 0). Every other call
 * checks word 0 against the storage alive: storage released already (a second
 * owner of a copied word 0) is an error, never a double free. Destroy of a
 * value without storage does nothing; Assign gives the target storage of its
 * own (the target's storage before is released). Results written into an out
 * value release what it held.
 *
 * Colour spaces (QVX_ColorSpace) are owned by their caller (Destroy releases
 * them) and read the space whole when made: kinds 0 DeviceGray, 1 DeviceRGB,
 * 2 DeviceCMYK, 3 CalGray, 4 CalRGB, 5 Lab, 6 ICCBased, 7 Indexed, 8 Pattern,
 * 9 Separation, 10 DeviceN, 11 null (made from a null object, or handed out
 * for a missing alternate or base: 0 components; its queries other than
 * GetType, GetComponentNum and GetSDFObj are errors naming it). Create takes
 * a name, an array or an ICCBased stream. Conversions: device spaces by
 *   gray = 0.3r + 0.59g + 0.11b; r = 1 - min(1, c + k) (g, b alike);
 *   gray of CMYK = 1 - min(1, 0.3c + 0.59m + 0.11y + k);
 *   CMYK of RGB: c, m, y = 1 - r, 1 - g, 1 - b, k = min(c, m, y) taken off each;
 *   RGB of gray (g, g, g), CMYK of gray (0, 0, 0, 1 - g); results clamped to 0..1;
 * CalGray, CalRGB, Lab and ICC through lcms2 to its built-in sRGB (relative
 * colorimetric, no black-point compensation), their gray and CMYK from that
 * sRGB; Indexed through its base, Separation and DeviceN through their tint
 * transform into the alternate. Components are clipped to their ranges first.
 * InitColor writes the initial colour (0 for device, Cal and ICC spaces with
 * ranges from 0; the ranges' low ends otherwise; Lab 0 or its clipped range;
 * index 0; tints 1). InitComponentRanges writes n lows and n widths: 0 and 1,
 * Lab's /Range (L 0..100), ICC's /Range, 0 and hival for Indexed. GetBaseColor
 * refuses an index above hival. CreateICC checks the profile with lcms2
 * (gray, RGB, CMYK or Lab data, at most 16 MiB) and writes an ICCBased
 * stream; a filter handed to it is the core's, released when it fails.
 *
 * Functions (QVX_Function): types 0 sampled (/Order 3 as linear), 2
 * exponential, 3 stitching, 4 calculator, read whole when made; inputs
 * clipped to /Domain, outputs to /Range. Bounds: 32 inputs and outputs,
 * sampled tables of 2^24 samples, stitching 16 deep (a function reaching
 * itself is an error naming the object), calculator programs of 64 KiB,
 * nesting 100, a stack of 100; a calculator fault (stack, operand types,
 * division by zero, a non-finite result) is an error naming the operator.
 * Eval reads GetInputCardinality inputs and writes GetOutputCardinality
 * outputs. A function made from a null object is empty: GetSDFObj gives
 * null, its other queries are errors.
 *
 * Shadings (QVX_Shading): kinds 0 function-based to 6 tensor-product patch
 * meshes, 7 null. A query that does not fit the kind is an error naming both
 * (radial coordinates of an axial shading, GetBBox without /BBox); GetDomain
 * of an axial or radial shading gives (t0, t1, 0, 0); a missing /Matrix is
 * the identity. GetColor evaluates the function(s) at the clipped parameter
 * and writes the colour in the base space's components.
 *
 * Pattern colours (QVX_PatternColor): kinds 0 uncoloured tiling, 1 coloured
 * tiling, 2 shading, 3 null; tiling types 0 to 2 as /TilingType 1 to 3.
 * GetShading of a tiling pattern and the tiling queries of a shading pattern
 * are errors naming the kind.
 *
 * Images (QVX_Image) are views of an image XObject, interned per document and
 * object and gone with them; Copy gives the same handle; the image of the null
 * object is the empty image (IsValid false, GetSDFObj null, other queries
 * errors). Image files are told by their signature: JPEG and JPEG 2000 are
 * stored as they are (DCTDecode, JPXDecode), PNG and TIFF decoded and stored
 * Flate (alpha as /SMask, a colour key as /Mask, a profile as ICCBased);
 * anything else is an error. Samples handed with their geometry must hold
 * height rows of ceil(width * components * bits / 8) bytes (a longer buffer's
 * rest is ignored, a shorter one refused); bits are 1, 2, 4, 8 or 16, width
 * and height 1 to 2^24, decoded samples at most 1 GiB. Direct forms store the
 * data as encoded (kinds 0 none, 1 JPEG, 2 JPEG 2000, 3 Flate, 4 CCITT G3,
 * 5 G4, 6 ASCIIHex). The extra object is null or a dictionary merged into the
 * image's. GetImageData gives the decoded samples, GetImageDataSize their
 * bytes from the dictionary (JPX: its codestream header). Rendering intents:
 * 0 AbsoluteColorimetric, 1 RelativeColorimetric (also when absent), 2
 * Saturation, 3 Perceptual. Export writes DCT and JPX data as stored, CMYK and
 * DeviceN images as TIFF, others as PNG, and gives 1, 2, 3 or 0 for them; PNG
 * and TIFF keep gray and RGB depths, Indexed as a palette, others as 8-bit
 * RGB; an image mask as a 1-bit gray image, black where it paints; masks stay
 * apart. A filter handed to a failing create call is released.
 *
 * Image-to-RGB filters: of an image object, an Image, or an image or inline
 * image element (its colour space read where its content names it; other
 * kinds are errors); decoded at creation (they outlive the document), 8
 * bits per channel, unpadded rows from the top; RGBA takes alpha from /SMask
 * (nearest-resampled), a /Mask image or colour key, else 255; the flag
 * premultiplies; an image mask is black where it paints, transparent (or
 * white) elsewhere. 16-bit samples become 8 bits as their high byte.
 */
#ifndef QVX_GRAPHICS_H
#define QVX_GRAPHICS_H

#ifdef __cplusplus
extern "C" {
#endif

struct QVX_ColorSpace_s;
typedef struct QVX_ColorSpace_s* QVX_ColorSpace;
struct QVX_Function_s;
typedef struct QVX_Function_s* QVX_Function;
struct QVX_Shading_s;
typedef struct QVX_Shading_s* QVX_Shading;
struct QVX_PatternColor_s;
typedef struct QVX_PatternColor_s* QVX_PatternColor;
struct QVX_Image_s;
typedef struct QVX_Image_s* QVX_Image;

typedef struct QVX_ColorPt {
  void* storage;
  double c[4];
} QVX_ColorPt;

/* ---- Colour values ---- */
QVX_API QVX_exception_ QVX_ColorPtInit(QVX_ColorPt* value, double x, double y, double z, double w);
QVX_API QVX_exception_ QVX_ColorPtAssign(QVX_ColorPt* left, const QVX_ColorPt* right);
QVX_API QVX_exception_ QVX_ColorPtDestroy(QVX_ColorPt* value);
QVX_API QVX_exception_ QVX_ColorPtSet(QVX_ColorPt* value, double x, double y, double z, double w);
QVX_API QVX_exception_ QVX_ColorPtSetByIndex(QVX_ColorPt* value, int index, double component);
QVX_API QVX_exception_ QVX_ColorPtGet(const QVX_ColorPt* value, int index, double* result);
QVX_API QVX_exception_ QVX_ColorPtSetColorantNum(QVX_ColorPt* value, int count);

/* ---- Colour spaces ---- */
QVX_API QVX_exception_ QVX_ColorSpaceCreate(QVX_Obj obj, QVX_ColorSpace* result);
QVX_API QVX_exception_ QVX_ColorSpaceAssign(QVX_ColorSpace left, QVX_ColorSpace right);
QVX_API QVX_exception_ QVX_ColorSpaceDestroy(QVX_ColorSpace cs);
QVX_API QVX_exception_ QVX_ColorSpaceCreateDeviceGray(QVX_ColorSpace* result);
QVX_API QVX_exception_ QVX_ColorSpaceCreateDeviceRGB(QVX_ColorSpace* result);
QVX_API QVX_exception_ QVX_ColorSpaceCreateDeviceCMYK(QVX_ColorSpace* result);
QVX_API QVX_exception_ QVX_ColorSpaceCreatePattern(QVX_ColorSpace* result);
QVX_API QVX_exception_ QVX_ColorSpaceCreateICCFromFile(QVX_SDFDoc doc, QVX_UString path, QVX_ColorSpace* result);
QVX_API QVX_exception_ QVX_ColorSpaceCreateICCFromFilter(QVX_SDFDoc doc, QVX_Filter filter, QVX_ColorSpace* result);
QVX_API QVX_exception_ QVX_ColorSpaceCreateICCFromBuffer(QVX_SDFDoc doc, const QVX_UChar* buffer, QVX_UInt32 size,
                                                         QVX_ColorSpace* result);
QVX_API QVX_exception_ QVX_ColorSpaceGetType(QVX_ColorSpace cs, int* result);
QVX_API QVX_exception_ QVX_ColorSpaceGetSDFObj(QVX_ColorSpace cs, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ColorSpaceGetComponentNum(QVX_ColorSpace cs, int* result);
QVX_API QVX_exception_ QVX_ColorSpaceInitColor(QVX_ColorSpace cs, QVX_ColorPt* value);
QVX_API QVX_exception_ QVX_ColorSpaceInitComponentRanges(QVX_ColorSpace cs, double* lows, double* widths, int count);
QVX_API QVX_exception_ QVX_ColorSpaceConvert2Gray(QVX_ColorSpace cs, const QVX_ColorPt* in, QVX_ColorPt* result);
QVX_API QVX_exception_ QVX_ColorSpaceConvert2RGB(QVX_ColorSpace cs, const QVX_ColorPt* in, QVX_ColorPt* result);
QVX_API QVX_exception_ QVX_ColorSpaceConvert2CMYK(QVX_ColorSpace cs, const QVX_ColorPt* in, QVX_ColorPt* result);
QVX_API QVX_exception_ QVX_ColorSpaceGetAlternateColorSpace(QVX_ColorSpace cs, QVX_ColorSpace* result);
QVX_API QVX_exception_ QVX_ColorSpaceGetBaseColorSpace(QVX_ColorSpace cs, QVX_ColorSpace* result);
QVX_API QVX_exception_ QVX_ColorSpaceGetHighVal(QVX_ColorSpace cs, int* result);
QVX_API QVX_exception_ QVX_ColorSpaceGetBaseColor(QVX_ColorSpace cs, QVX_UInt8 index, QVX_ColorPt* result);
QVX_API QVX_exception_ QVX_ColorSpaceGetTintFunction(QVX_ColorSpace cs, QVX_Function* result);
QVX_API QVX_exception_ QVX_ColorSpaceIsAll(QVX_ColorSpace cs, QVX_Bool* result);
QVX_API QVX_exception_ QVX_ColorSpaceIsNone(QVX_ColorSpace cs, QVX_Bool* result);

/* ---- Functions ---- */
QVX_API QVX_exception_ QVX_FunctionCreate(QVX_Obj obj, QVX_Function* result);
QVX_API QVX_exception_ QVX_FunctionAssign(QVX_Function left, QVX_Function right);
QVX_API QVX_exception_ QVX_FunctionDestroy(QVX_Function function);
QVX_API QVX_exception_ QVX_FunctionGetType(QVX_Function function, int* result);
QVX_API QVX_exception_ QVX_FunctionGetInputCardinality(QVX_Function function, int* result);
QVX_API QVX_exception_ QVX_FunctionGetOutputCardinality(QVX_Function function, int* result);
QVX_API QVX_exception_ QVX_FunctionEval(QVX_Function function, const double* in, double* out);
QVX_API QVX_exception_ QVX_FunctionGetSDFObj(QVX_Function function, QVX_Obj* result);

/* ---- Shadings ---- */
QVX_API QVX_exception_ QVX_ShadingCreate(QVX_Obj obj, QVX_Shading* result);
QVX_API QVX_exception_ QVX_ShadingAssign(QVX_Shading left, QVX_Shading right);
QVX_API QVX_exception_ QVX_ShadingDestroy(QVX_Shading shading);
QVX_API QVX_exception_ QVX_ShadingGetType(QVX_Shading shading, int* result);
QVX_API QVX_exception_ QVX_ShadingGetSDFObj(QVX_Shading shading, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ShadingGetBaseColorSpace(QVX_Shading shading, QVX_ColorSpace* result);
QVX_API QVX_exception_ QVX_ShadingHasBBox(QVX_Shading shading, QVX_Bool* result);
QVX_API QVX_exception_ QVX_ShadingGetBBox(QVX_Shading shading, QVX_rect* result);
QVX_API QVX_exception_ QVX_ShadingHasBackground(QVX_Shading shading, QVX_Bool* result);
QVX_API QVX_exception_ QVX_ShadingGetBackground(QVX_Shading shading, QVX_ColorPt* result);
QVX_API QVX_exception_ QVX_ShadingGetAntialias(QVX_Shading shading, QVX_Bool* result);
QVX_API QVX_exception_ QVX_ShadingGetParamStart(QVX_Shading shading, double* result);
QVX_API QVX_exception_ QVX_ShadingGetParamEnd(QVX_Shading shading, double* result);
QVX_API QVX_exception_ QVX_ShadingIsExtendStart(QVX_Shading shading, QVX_Bool* result);
QVX_API QVX_exception_ QVX_ShadingIsExtendEnd(QVX_Shading shading, QVX_Bool* result);
QVX_API QVX_exception_ QVX_ShadingGetColor(QVX_Shading shading, double t, QVX_ColorPt* result);
QVX_API QVX_exception_ QVX_ShadingGetColorForFunction(QVX_Shading shading, double t1, double t2,
                                                      QVX_ColorPt* result);
QVX_API QVX_exception_ QVX_ShadingGetCoords(QVX_Shading shading, double* x0, double* y0, double* x1, double* y1);
QVX_API QVX_exception_ QVX_ShadingGetCoordsRadial(QVX_Shading shading, double* x0, double* y0, double* r0,
                                                  double* x1, double* y1, double* r1);
QVX_API QVX_exception_ QVX_ShadingGetDomain(QVX_Shading shading, double* d0, double* d1, double* d2, double* d3);
QVX_API QVX_exception_ QVX_ShadingGetMatrix(QVX_Shading shading, QVX_matrix2d* result);

/* ---- Pattern colours ---- */
QVX_API QVX_exception_ QVX_PatternColorCreate(QVX_Obj obj, QVX_PatternColor* result);
QVX_API QVX_exception_ QVX_PatternColorAssign(QVX_PatternColor left, QVX_PatternColor right);
QVX_API QVX_exception_ QVX_PatternColorDestroy(QVX_PatternColor pattern);
QVX_API QVX_exception_ QVX_PatternColorGetType(QVX_PatternColor pattern, int* result);
QVX_API QVX_exception_ QVX_PatternColorGetSDFObj(QVX_PatternColor pattern, QVX_Obj* result);
QVX_API QVX_exception_ QVX_PatternColorGetMatrix(QVX_PatternColor pattern, QVX_matrix2d* result);
QVX_API QVX_exception_ QVX_PatternColorGetShading(QVX_PatternColor pattern, QVX_Shading* result);
QVX_API QVX_exception_ QVX_PatternColorGetTilingType(QVX_PatternColor pattern, int* result);
QVX_API QVX_exception_ QVX_PatternColorGetBBox(QVX_PatternColor pattern, QVX_rect* result);
QVX_API QVX_exception_ QVX_PatternColorGetXStep(QVX_PatternColor pattern, double* result);
QVX_API QVX_exception_ QVX_PatternColorGetYStep(QVX_PatternColor pattern, double* result);

/* ---- Images ---- */
QVX_API QVX_exception_ QVX_ImageCreateFromObj(QVX_Obj obj, QVX_Image* result);
QVX_API QVX_exception_ QVX_ImageCopy(QVX_Image source, QVX_Image* result);
QVX_API QVX_exception_ QVX_ImageCreateFromFile(QVX_SDFDoc doc, QVX_UString path, QVX_Obj extra, QVX_Image* result);
QVX_API QVX_exception_ QVX_ImageCreateFromMemory2(QVX_SDFDoc doc, const QVX_UChar* buffer, QVX_UInt64 size,
                                                  QVX_Obj extra, QVX_Image* result);
QVX_API QVX_exception_ QVX_ImageCreateFromStream2(QVX_SDFDoc doc, QVX_Filter filter, QVX_Obj extra,
                                                  QVX_Image* result);
QVX_API QVX_exception_ QVX_ImageCreateFromStream(QVX_SDFDoc doc, QVX_FilterReader reader, int width, int height,
                                                 int bits, QVX_ColorSpace cs, QVX_Obj extra, QVX_Image* result);
QVX_API QVX_exception_ QVX_ImageCreateDirectFromStream(QVX_SDFDoc doc, QVX_FilterReader reader, int width,
                                                       int height, int bits, QVX_ColorSpace cs, int kind,
                                                       QVX_Image* result);
QVX_API QVX_exception_ QVX_ImageCreateFromMemory(QVX_SDFDoc doc, const QVX_UChar* buffer, QVX_UInt64 size, int width,
                                                 int height, int bits, QVX_ColorSpace cs, QVX_Obj extra,
                                                 QVX_Image* result);
QVX_API QVX_exception_ QVX_ImageCreateDirectFromMemory(QVX_SDFDoc doc, const char* buffer, QVX_UInt64 size,
                                                       int width, int height, int bits, QVX_ColorSpace cs, int kind,
                                                       QVX_Image* result);
QVX_API QVX_exception_ QVX_ImageCreateImageMaskFromStream(QVX_SDFDoc doc, QVX_FilterReader reader, int width,
                                                          int height, QVX_Obj extra, QVX_Image* result);
QVX_API QVX_exception_ QVX_ImageCreateImageMask(QVX_SDFDoc doc, const char* buffer, QVX_UInt64 size, int width,
                                                int height, QVX_Obj extra, QVX_Image* result);
QVX_API QVX_exception_ QVX_ImageCreateSoftMaskFromStream(QVX_SDFDoc doc, QVX_FilterReader reader, int width,
                                                         int height, int bits, QVX_Obj extra, QVX_Image* result);
QVX_API QVX_exception_ QVX_ImageCreateSoftMask(QVX_SDFDoc doc, const char* buffer, QVX_UInt64 size, int width,
                                               int height, int bits, QVX_Obj extra, QVX_Image* result);
QVX_API QVX_exception_ QVX_ImageGetSDFObj(QVX_Image image, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ImageIsValid(QVX_Image image, QVX_Bool* result);
QVX_API QVX_exception_ QVX_ImageGetImageData(QVX_Image image, QVX_Filter* result);
QVX_API QVX_exception_ QVX_ImageGetImageDataSize(QVX_Image image, int* result);
QVX_API QVX_exception_ QVX_ImageGetImageColorSpace(QVX_Image image, QVX_ColorSpace* result);
QVX_API QVX_exception_ QVX_ImageGetImageWidth(QVX_Image image, int* result);
QVX_API QVX_exception_ QVX_ImageGetImageHeight(QVX_Image image, int* result);
QVX_API QVX_exception_ QVX_ImageGetDecodeArray(QVX_Image image, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ImageGetBitsPerComponent(QVX_Image image, int* result);
QVX_API QVX_exception_ QVX_ImageGetComponentNum(QVX_Image image, int* result);
QVX_API QVX_exception_ QVX_ImageIsImageMask(QVX_Image image, QVX_Bool* result);
QVX_API QVX_exception_ QVX_ImageIsImageInterpolate(QVX_Image image, QVX_Bool* result);
QVX_API QVX_exception_ QVX_ImageGetMask(QVX_Image image, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ImageGetSoftMask(QVX_Image image, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ImageGetImageRenderingIntent(QVX_Image image, QVX_UInt32* result);
QVX_API QVX_exception_ QVX_ImageSetMask(QVX_Image image, QVX_Image mask);
QVX_API QVX_exception_ QVX_ImageSetMaskWithObj(QVX_Image image, QVX_Obj mask);
QVX_API QVX_exception_ QVX_ImageSetSoftMask(QVX_Image image, QVX_Image mask);
QVX_API QVX_exception_ QVX_ImageExportFromStream(QVX_Image image, QVX_FilterWriter writer, int* result);
QVX_API QVX_exception_ QVX_ImageExport(QVX_Image image, QVX_UString path, int* result);
QVX_API QVX_exception_ QVX_ImageExportAsTiffFromStream(QVX_Image image, QVX_FilterWriter writer);
QVX_API QVX_exception_ QVX_ImageExportAsTiff(QVX_Image image, QVX_UString path);
QVX_API QVX_exception_ QVX_ImageExportAsPngFromStream(QVX_Image image, QVX_FilterWriter writer);
QVX_API QVX_exception_ QVX_ImageExportAsPng(QVX_Image image, QVX_UString path);

/* ---- Image-to-RGB filters ---- */
QVX_API QVX_exception_ QVX_FilterCreateImage2RGBFromElement(QVX_Element element, QVX_Filter* result);
QVX_API QVX_exception_ QVX_FilterCreateImage2RGBFromObj(QVX_Obj obj, QVX_Filter* result);
QVX_API QVX_exception_ QVX_FilterCreateImage2RGB(QVX_Image image, QVX_Filter* result);
QVX_API QVX_exception_ QVX_FilterCreateImage2RGBAFromElement(QVX_Element element, QVX_Bool premultiply,
                                                            QVX_Filter* result);
QVX_API QVX_exception_ QVX_FilterCreateImage2RGBAFromObj(QVX_Obj obj, QVX_Bool premultiply, QVX_Filter* result);
QVX_API QVX_exception_ QVX_FilterCreateImage2RGBA(QVX_Image image, QVX_Bool premultiply, QVX_Filter* result);

#ifdef __cplusplus
}
#endif

#endif /* QVX_GRAPHICS_H */
