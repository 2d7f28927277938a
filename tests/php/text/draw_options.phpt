--TEST--
PDFDraw: bitmap sizes by resolution, size, box and rotation; page colour, transparency, flip; the rendering options on known pixels
--INI--
velmora_host.test=1
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/render_support.inc';

// Sizes: a side is ceil(points x user unit x dpi / 72).
$odd = render_doc('', '', '0 0 100.3 100.6');
$d = new_pdfdraw(72.0);
echo get_resource_type($d), "\n";
foreach (array(72, 96, 150) as $dpi) {
    pdfdraw_setdpi($d, $dpi);
    echo "$dpi dpi: ", render_png_size(render_export($d, render_page($odd), 'PNG')), "\n";
}
$d = new_pdfdraw();
echo 'default (92 dpi): ', render_png_size(render_export($d, render_page($odd), 'PNG')), "\n";
$unit = render_doc('', '', '0 0 100 50', '/UserUnit 2');
echo 'user unit 2 at 92 dpi: ', render_png_size(render_export($d, render_page($unit), 'PNG')), "\n";
// Boxes: the crop box by default, the media box when asked.
$boxes = render_doc('', '', '0 0 200 100', '/CropBox [0 0 100 100]');
echo 'crop: ', render_png_size(render_export($d, render_page($boxes), 'PNG')), ', ';
pdfdraw_setpagebox($d, Page_e_media);
echo 'media: ', render_png_size(render_export($d, render_page($boxes), 'PNG')), "\n";
// Rotation adds to /Rotate.
$turned = render_doc('', '', '0 0 200 100', '/Rotate 90');
$d = new_pdfdraw(72.0);
echo 'rotate 90: ', render_png_size(render_export($d, render_page($turned), 'PNG')), ', ';
pdfdraw_setrotate($d, Page_e_90);
echo 'and 90 more: ', render_png_size(render_export($d, render_page($turned), 'PNG')), "\n";
// A size instead of a resolution: fitted keeping the aspect, or stretched;
// the later of SetImageSize and SetDPI wins.
$d = new_pdfdraw(72.0);
pdfdraw_setimagesize($d, 50, 50);
echo 'fit 50 x 50: ', render_png_size(render_export($d, render_page($boxes), 'PNG')), ', ';
pdfdraw_setpagebox($d, Page_e_media);
echo render_png_size(render_export($d, render_page($boxes), 'PNG')), ', ';
pdfdraw_setimagesize($d, 50, 50, false);
echo 'stretched: ', render_png_size(render_export($d, render_page($boxes), 'PNG')), ', ';
pdfdraw_setdpi($d, 36);
echo 'dpi again: ', render_png_size(render_export($d, render_page($boxes), 'PNG')), "\n";

// Pixels through RAW (RGB rows from the top): the page is 4 x 2 points at
// 72 dpi, black on its left half; a red mark at the top right corner.
$page = render_page(render_doc('0 g 0 0 2 2 re f 1 0 0 rg 3 1 1 1 re f', '', '0 0 4 2'));
function rgb($bytes) {
    $px = array();
    foreach (str_split($bytes, 3) as $p) $px[] = bin2hex($p);
    return implode(' ', $px);
}
$d = new_pdfdraw(72.0);
echo 'plain:       ', rgb(render_export($d, $page)), "\n";
pdfdraw_setflipyaxis($d, true);
echo 'flipped:     ', rgb(render_export($d, $page)), "\n";
pdfdraw_setflipyaxis($d, false);
pdfdraw_setdefaultpagecolor($d, 256, -1, 128);
echo 'page colour: ', rgb(render_export($d, $page)), "\n";
pdfdraw_setpagetransparent($d, true);
$rgba = render_export($d, $page, 'RAW', render_params(array('Alpha' => true)));
echo 'transparent: ', implode(' ', str_split(bin2hex($rgba), 8)), "\n";
$ga = render_export($d, $page, 'RAW', render_params(array('Alpha' => true, 'Gray' => true)));
echo 'gray alpha:  ', implode(' ', str_split(bin2hex($ga), 4)), "\n";

// Gamma and inversion on known grays: 50 % gray at gamma 2 is 181.
$gray = render_page(render_doc('0.50196 g 0 0 1 1 re f 0 g 1 0 1 1 re f', '', '0 0 2 1'));
$d = new_pdfdraw(72.0);
$params = render_params(array('Gray' => true));
echo 'gray: ', bin2hex(render_export($d, $gray, 'RAW', $params)), ', ';
pdfdraw_setgamma($d, 2);
echo 'gamma 2: ', bin2hex(render_export($d, $gray, 'RAW', $params)), ', ';
pdfdraw_setcolorpostprocessmode($d, PDFRasterizer_e_postprocess_invert);
echo 'and inverted: ', bin2hex(render_export($d, $gray, 'RAW', $params)), "\n";

// Anti-aliasing off leaves only the two colours of a black-on-white page.
$slant = render_page(render_doc('0 g 10 10 m 90 30 l 40 90 l f', '', '0 0 100 100'));
$d = new_pdfdraw(72.0);
$params = render_params(array('Gray' => true));
$smooth = render_export($d, $slant, 'RAW', $params);
echo 'anti-aliased: ', count(count_chars($smooth, 1)) > 2 ? 'more than two values' : 'TWO', ', ';
pdfdraw_setantialiasing($d, false);
echo 'off: ', render_values(render_export($d, $slant, 'RAW', $params)), "\n";
pdfdraw_setantialiasing($d, true);
// Caching on and off give the same pixels; so do the settings that are
// accepted and change nothing here.
$text = render_page(render_doc('BT /F1 30 Tf 5 40 Td (Ag) Tj ET',
    '/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >> >>'));
$cached = render_export($d, $text);
pdfdraw_setcaching($d, false);
$uncached = render_export($d, $text);
pdfdraw_setcaching($d);
pdfdraw_setoverprint($d, PDFRasterizer_e_op_on);
pdfdraw_setimagesmoothing($d, false, true);
pdfdraw_setrasterizertype($d, PDFRasterizer_e_BuiltIn);
echo 'caching off: ', $cached === $uncached ? 'same' : 'DIFFERENT', ', settings: ',
    $cached === render_export($d, $text) ? 'same' : 'DIFFERENT', ', text drawn: ',
    count(count_chars($cached, 1)) > 2 ? 'yes' : 'NO', "\n";

// Annotations: drawn by default from their appearance; hidden ones never;
// print mode draws those with the print flag.
$ap = array('<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] >>', '0 g 0 0 1 1 re f');
$annots = render_doc('', '', '0 0 3 1', '/Annots [5 0 R 6 0 R 7 0 R]', array(
    5 => '<< /Type /Annot /Subtype /Square /Rect [0 0 1 1] /F 4 /AP << /N 8 0 R >> >>',
    6 => '<< /Type /Annot /Subtype /Square /Rect [1 0 2 1] /F 2 /AP << /N 8 0 R >> >>',
    7 => '<< /Type /Annot /Subtype /Square /Rect [2 0 3 1] /F 0 /AP << /N 8 0 R >> >>',
    8 => $ap));
$d = new_pdfdraw(72.0);
$params = render_params(array('Gray' => true));
echo 'annotations: ', bin2hex(render_export($d, render_page($annots), 'RAW', $params)), ', ';
pdfdraw_setprintmode($d, true);
echo 'print: ', bin2hex(render_export($d, render_page($annots), 'RAW', $params)), ', ';
pdfdraw_setprintmode($d, false);
pdfdraw_setdrawannotations($d, false);
echo 'off: ', bin2hex(render_export($d, render_page($annots), 'RAW', $params)), "\n";

// Optional content: the document's default configuration without a
// context; with one, its states. The renderer keeps the context alive.
$oc_doc = render_pdf(array(
    1 => '<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [5 0 R] /D << >> >> >>',
    2 => '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    3 => '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 2 1] /Contents 4 0 R /Resources << /Properties << /G 5 0 R >> >> >>',
    4 => array('<<>>', '0 g 0 0 1 1 re f /OC /G BDC 0 g 1 0 1 1 re f EMC'),
    5 => '<< /Type /OCG /Name (group) >>',
));
$oc_doc = new_pdfdoc($oc_doc, strlen($oc_doc));
$oc_page = render_page($oc_doc);
$d = new_pdfdraw(72.0);
$params = render_params(array('Gray' => true));
echo 'optional content: ', bin2hex(render_export($d, $oc_page, 'RAW', $params)), ', ';
$ctx = new_context(pdfdoc_getocgconfig($oc_doc));
context_setocdrawmode($ctx, Context_e_NoOC);
pdfdraw_setocgcontext($d, $ctx);
unset($ctx);
echo 'context drawing none: ', bin2hex(render_export($d, $oc_page, 'RAW', $params)), ', ';
pdfdraw_setocgcontext($d, null);
echo 'context let go: ', bin2hex(render_export($d, $oc_page, 'RAW', $params)), "\n";

// Refused settings leave the setting as it was.
$d = new_pdfdraw(72.0);
foreach (array(
    'dpi 0' => function ($d) { new_pdfdraw(0.0); },
    'set dpi -1' => function ($d) { pdfdraw_setdpi($d, -1); },
    'set dpi INF' => function ($d) { pdfdraw_setdpi($d, INF); },
    'size 0' => function ($d) { pdfdraw_setimagesize($d, 0, 10); },
    'size 40000' => function ($d) { pdfdraw_setimagesize($d, 40000, 10); },
    'gamma -1' => function ($d) { pdfdraw_setgamma($d, -1); },
    'type 1' => function ($d) { pdfdraw_setrasterizertype($d, 1); },
    'box 5' => function ($d) { pdfdraw_setpagebox($d, 5); },
    'rotate 4' => function ($d) { pdfdraw_setrotate($d, 4); },
    'postprocess -1' => function ($d) { pdfdraw_setcolorpostprocessmode($d, -1); },
    'overprint 9' => function ($d) { pdfdraw_setoverprint($d, 9); },
) as $what => $call) {
    try {
        $call($d);
        echo "$what: set\n";
    } catch (Exception $e) {
        echo "$what: ", $e->getCode(), ' ', $e->getMessage(), "\n";
    }
}
echo 'still 72 dpi: ', render_png_size(render_export($d, render_page($odd), 'PNG')), "\n";
// Too large a bitmap: refused before anything is drawn, naming pixels,
// resolution and limit.
$huge = render_doc('', '', '0 0 200000 10');
pdfdraw_setdpi($d, 600);
try {
    render_export($d, render_page($huge), 'PNG');
} catch (Exception $e) {
    echo $e->getMessage(), "\n";
}
$wide = render_doc('', '', '0 0 30000 30000');
pdfdraw_setdpi($d, 72);
try {
    render_export($d, render_page($wide), 'RAW', render_params(array('Alpha' => true)));
} catch (Exception $e) {
    echo $e->getMessage(), "\n";
}
echo "end\n";
--EXPECT--
_p_korvane__PDF__PDFDraw
72 dpi: 101x101
96 dpi: 134x135
150 dpi: 209x210
default (92 dpi): 129x129
user unit 2 at 92 dpi: 256x128
crop: 128x128, media: 256x128
rotate 90: 100x200, and 90 more: 200x100
fit 50 x 50: 50x50, 50x25, stretched: 50x50, dpi again: 100x50
plain:       000000 000000 ffffff ff0000 000000 000000 ffffff ffffff
flipped:     000000 000000 ffffff ffffff 000000 000000 ffffff ff0000
page colour: 000000 000000 00ff80 ff0000 000000 000000 00ff80 00ff80
transparent: 000000ff 000000ff 00000000 ff0000ff 000000ff 000000ff 00000000 00000000
gray alpha:  00ff 00ff 0000 4dff 00ff 00ff 0000 0000
gray: 8000, gamma 2: b500, and inverted: 4aff
anti-aliased: more than two values, off: 0,255
caching off: same, settings: same, text drawn: yes
annotations: 00ff00, print: 00ffff, off: ffffff
optional content: 0000, context drawing none: 00ff, context let go: 0000
dpi 0: -3 QVX_PDFDrawCreate: the resolution 0 dpi is no finite number above 0
set dpi -1: -3 QVX_PDFDrawSetDPI: the resolution -1 dpi is no finite number above 0
set dpi INF: -3 QVX_PDFDrawSetDPI: the resolution infinity dpi is no finite number above 0
size 0: -3 QVX_PDFDrawSetImageSize: the image size 0 x 10 has a side that is not above 0
size 40000: -3 QVX_PDFDrawSetImageSize: the bitmap of 40000 x 10 pixels at 72 dpi is above the limit of 32,767 pixels a side
gamma -1: -3 QVX_PDFDrawSetGamma: the gamma -1 is no finite number above 0
type 1: -3 QVX_PDFDrawSetRasterizerType: the GDI+ rasterizer (type 1) is not available: only the built-in one (type 0) draws here
box 5: -3 QVX_PDFDrawSetPageBox: the page box 5 is none of 0 (media), 1 (crop), 2 (bleed), 3 (trim) and 4 (art)
rotate 4: -3 QVX_PDFDrawSetRotate: the rotation 4 is none of 0, 1, 2 and 3 quarter turns
postprocess -1: -3 QVX_PDFDrawSetColorPostProcessMode: the colour post-processing mode -1 is none of 0 (none) and 1 (invert)
overprint 9: -3 QVX_PDFDrawSetOverprint: the overprint mode 9 is none of 0, 1 and 2
still 72 dpi: 101x101
QVX_PDFDrawExportStream: the bitmap of 1666667 x 84 pixels at 600 dpi is above the limit of 32,767 pixels a side
QVX_PDFDrawExportStream: the bitmap of 30000 x 30000 pixels at 72 dpi holds 3600000000 bytes, above the limit of 2,147,483,647 bytes
end
