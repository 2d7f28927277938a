--TEST--
pdfdraw_getbitmap: each pixel format's layout, size, stride and resolution; the default BGRA equals the RAW export with alpha; results are the script's own copies; a core error gives no result
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/render_support.inc';
// A red square on the lower left quarter of a 100 x 100 page.
$page = render_page(render_doc("1 0 0 rg 0 0 50 50 re f\n"));
$d = new_pdfdraw(72.0);

$formats = array('default' => null, 'rgba' => PDFDraw_e_rgba, 'bgra' => PDFDraw_e_bgra, 'rgb' => PDFDraw_e_rgb,
    'bgr' => PDFDraw_e_bgr, 'gray' => PDFDraw_e_gray, 'gray_alpha' => PDFDraw_e_gray_alpha, 'cmyk' => PDFDraw_e_cmyk);
foreach ($formats as $name => $format) {
    $b = $format === null ? pdfdraw_getbitmap($d, $page) : pdfdraw_getbitmap($d, $page, $format);
    $w = bitmapinfo_width_get($b);
    $h = bitmapinfo_height_get($b);
    $stride = bitmapinfo_stride_get($b);
    $bytes = bitmapinfo_getbuffer($b);
    $n = $stride / $w;
    printf("%-10s %s %dx%d stride %d dpi %g bytes %d; red corner %s, white corner %s\n", $name, get_resource_type($b),
        $w, $h, $stride, bitmapinfo_dpi_get($b), strlen($bytes),
        render_pixel($bytes, $stride, $n, 10, 90), render_pixel($bytes, $stride, $n, 90, 10));
}

// The default layout is BGRA: the RAW export with /Alpha gives the same pixels as RGBA.
$bgra = bitmapinfo_getbuffer(pdfdraw_getbitmap($d, $page));
$path = sys_get_temp_dir() . '/vlm-bitmap-' . getmypid() . '.raw';
pdfdraw_export($d, $page, $path, 'RAW', render_params(array('Alpha' => true)));
$rgba = file_get_contents($path);
unlink($path);
$swapped = '';
for ($i = 0; $i < strlen($bgra); $i += 4) $swapped .= $bgra[$i + 2] . $bgra[$i + 1] . $bgra[$i] . $bgra[$i + 3];
echo 'BGRA as RGBA equals the RAW export: ', var_export($swapped === $rgba, true), "\n";

// A transparent page: alpha straight unless premultiplied asked for; the edge
// of an anti-aliased half-covered column shows the difference.
$half = render_page(render_doc("1 0 0 rg 0 0 50.5 100 re f\n"));
pdfdraw_setpagetransparent($d, true);
$straight = pdfdraw_getbitmap($d, $half, PDFDraw_e_rgba, false);
$pre = pdfdraw_getbitmap($d, $half, PDFDraw_e_rgba, true);
echo 'edge pixel straight ', render_pixel(bitmapinfo_getbuffer($straight), 400, 4, 50, 50),
    ', premultiplied ', render_pixel(bitmapinfo_getbuffer($pre), 400, 4, 50, 50),
    '; outside ', render_pixel(bitmapinfo_getbuffer($straight), 400, 4, 90, 50), "\n";
pdfdraw_setpagetransparent($d, false);

// Two results of one renderer are independent.
$one = pdfdraw_getbitmap($d, $page, PDFDraw_e_gray);
$two = pdfdraw_getbitmap($d, $page, PDFDraw_e_gray);
bitmapinfo_width_set($one, 7);
pdfdraw_setdpi($d, 36.0);
$three = pdfdraw_getbitmap($d, $page, PDFDraw_e_gray);
printf("independent: widths %d %d %d, the first two's bytes equal: %s\n", bitmapinfo_width_get($one),
    bitmapinfo_width_get($two), bitmapinfo_width_get($three),
    var_export(bitmapinfo_getbuffer($one) === bitmapinfo_getbuffer($two), true));

// A core error: no result.
$closed = render_doc("0 0 1 rg 0 0 10 10 re f\n");
$gone = pdfdoc_getpage($closed, 1);
pdfdoc_close($closed);
try {
    $none = pdfdraw_getbitmap($d, $gone);
    echo "returned\n";
} catch (Exception $e) {
    echo 'page of a closed document: ', $e->getCode(), ' ', $e->getMessage(), "\n";
    var_dump(isset($none));
}
--EXPECT--
default    _p_korvane__PDF__BitmapInfo 100x100 stride 400 dpi 72 bytes 40000; red corner 0 0 255 255, white corner 255 255 255 255
rgba       _p_korvane__PDF__BitmapInfo 100x100 stride 400 dpi 72 bytes 40000; red corner 255 0 0 255, white corner 255 255 255 255
bgra       _p_korvane__PDF__BitmapInfo 100x100 stride 400 dpi 72 bytes 40000; red corner 0 0 255 255, white corner 255 255 255 255
rgb        _p_korvane__PDF__BitmapInfo 100x100 stride 300 dpi 72 bytes 30000; red corner 255 0 0, white corner 255 255 255
bgr        _p_korvane__PDF__BitmapInfo 100x100 stride 300 dpi 72 bytes 30000; red corner 0 0 255, white corner 255 255 255
gray       _p_korvane__PDF__BitmapInfo 100x100 stride 100 dpi 72 bytes 10000; red corner 77, white corner 255
gray_alpha _p_korvane__PDF__BitmapInfo 100x100 stride 200 dpi 72 bytes 20000; red corner 77 255, white corner 255 255
cmyk       _p_korvane__PDF__BitmapInfo 100x100 stride 400 dpi 72 bytes 40000; red corner 0 255 255 0, white corner 0 0 0 0
BGRA as RGBA equals the RAW export: true
edge pixel straight 255 0 0 128, premultiplied 128 0 0 128; outside 0 0 0 0
independent: widths 7 100 50, the first two's bytes equal: true
page of a closed document: -3 QVX_PageCopy: invalid page handle: its document is closed, or the value is no page
bool(false)
