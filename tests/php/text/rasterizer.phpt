--TEST--
PDFRasterizer: buffers of the script's geometry (components, stride, matrix, clips), sizes refused, the forms and settings read back
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/render_support.inc';

// A 100 x 100 page: white, a red square at 10..40, a black one at 60..90.
$doc = render_doc("1 0 0 rg 10 10 30 30 re f 0 g 60 60 30 30 re f");
$page = render_page($doc);
$r = new_pdfrasterizer();
echo get_resource_type($r), ' type ', pdfrasterizer_getrasterizertype($r), ' postprocess ',
    pdfrasterizer_getcolorpostprocessmode($r), "\n";
$flip = new_matrix2d(1.0, 0.0, 0.0, -1.0, 0.0, 100.0);

// Components 1, 3 (B G R), 4 (B G R A); rows padded to a stride of 512:
// the padding keeps the zeros the buffer starts with.
foreach (array(1, 3, 4) as $n) {
    $b = pdfrasterizer_rasterize($r, $page, 100, 100, 512, $n, false, $flip);
    $pad = '';
    for ($y = 0; $y < 100; $y++) $pad .= substr($b, $y * 512 + 100 * $n, 512 - 100 * $n);
    printf("%d: %d bytes, red [%s] black [%s] white [%s], padding %s\n", $n, strlen($b),
        render_pixel($b, 512, $n, 25, 75), render_pixel($b, 512, $n, 75, 25), render_pixel($b, 512, $n, 50, 50),
        trim($pad, "\0") === '' ? 'untouched' : 'WRITTEN');
}
// The premultiplied flag draws the same opaque page.
$straight = pdfrasterizer_rasterize($r, $page, 100, 100, 400, 4, false, $flip);
$pre = pdfrasterizer_rasterize($r, $page, 100, 100, 400, 4, true, $flip);
echo 'premultiplied opaque page: ', $straight === $pre ? 'same' : 'DIFFERENT', "\n";

// The matrix places the page at half size in the middle of a 100 x 100
// buffer: outside the page the buffer stays as it was.
$half = new_matrix2d(0.5, 0.0, 0.0, -0.5, 25.0, 75.0);
$b = pdfrasterizer_rasterize($r, $page, 100, 100, 100, 1, false, $half);
printf("half: corner %s, page centre %s, black %s\n", render_pixel($b, 100, 1, 5, 5), render_pixel($b, 100, 1, 50, 50),
    render_pixel($b, 100, 1, 62, 37));

// First clip in user space (0..50 both ways), second in pixels (x 0..30).
$clip = new_rect(0.0, 0.0, 50.0, 50.0);
$b = pdfrasterizer_rasterize($r, $page, 100, 100, 100, 1, false, $flip, $clip);
printf("clip: inside %s, outside %s\n", render_pixel($b, 100, 1, 25, 75), render_pixel($b, 100, 1, 75, 25));
$second = new_rect(0.0, 0.0, 30.0, 100.0);
$b = pdfrasterizer_rasterize($r, $page, 100, 100, 100, 1, false, $flip, $clip, $second);
printf("both: inside %s, cut by the second %s, outside %s\n", render_pixel($b, 100, 1, 20, 75),
    render_pixel($b, 100, 1, 35, 75), render_pixel($b, 100, 1, 75, 25));
$b = pdfrasterizer_rasterize($r, $page, 100, 100, 100, 1, false, $flip, null, null);
echo 'null clips: ', render_pixel($b, 100, 1, 75, 25), "\n";
// A singular matrix draws nothing.
$b = pdfrasterizer_rasterize($r, $page, 10, 10, 10, 1, false, new_matrix2d(0.0, 0.0, 0.0, 0.0, 0.0, 0.0));
echo 'singular: ', trim($b, "\0") === '' ? 'nothing drawn' : 'DRAWN', "\n";

// Sizes: a 0 product gives the empty string; refused before drawing.
var_dump(pdfrasterizer_rasterize($r, $page, 10, 0, 30, 3, false, $flip));
var_dump(pdfrasterizer_rasterize($r, $page, 0, 5, 0, 3, false, $flip));
foreach (array(
    'negative height' => array(10, -1, 30, 3),
    'negative stride' => array(10, 5, -30, 3),
    'above 2^31 - 1 bytes' => array(10, 30000, 100000, 1),
    'two components' => array(10, 10, 30, 2),
    'stride below width' => array(10, 10, 29, 3),
    'width above 32,767' => array(32768, 1, 32768, 1),
) as $what => $a) {
    try {
        pdfrasterizer_rasterize($r, $page, $a[0], $a[1], $a[2], $a[3], false, $flip);
        echo "$what: drawn\n";
    } catch (Exception $e) {
        echo "$what: ", $e->getCode(), ' ', $e->getMessage(), "\n";
    }
}

// Settings: refused values leave the setting as it was.
foreach (array(
    'type 1' => function ($r) { new_pdfrasterizer(1); },
    'set type 1' => function ($r) { pdfrasterizer_setrasterizertype($r, PDFRasterizer_e_GDIPlus); },
    'set type 7' => function ($r) { pdfrasterizer_setrasterizertype($r, 7); },
    'gamma 0' => function ($r) { pdfrasterizer_setgamma($r, 0); },
    'gamma NAN' => function ($r) { pdfrasterizer_setgamma($r, NAN); },
    'postprocess 2' => function ($r) { pdfrasterizer_setcolorpostprocessmode($r, 2); },
    'overprint 3' => function ($r) { pdfrasterizer_setoverprint($r, 3); },
    'overprint pdfx' => function ($r) { pdfrasterizer_setoverprint($r, PDFRasterizer_e_op_pdfx_on); },
    'type 0' => function ($r) { pdfrasterizer_setrasterizertype($r, PDFRasterizer_e_BuiltIn); },
    'update buffer' => function ($r) { pdfrasterizer_updatebuffer($r); },
    'context null' => function ($r) { pdfrasterizer_setocgcontext($r, null); },
    'callback null' => function ($r) { pdfrasterizer_seterrorreportproc($r, null); },
) as $what => $call) {
    try {
        $call($r);
        echo "$what: set\n";
    } catch (Exception $e) {
        echo "$what: ", $e->getCode(), ' ', $e->getMessage(), "\n";
    }
}
pdfrasterizer_setcolorpostprocessmode($r, PDFRasterizer_e_postprocess_invert);
echo 'postprocess read back ', pdfrasterizer_getcolorpostprocessmode($r), "\n";

// The boxed handle: a new box each time; the rasterizer keeps its handle.
$box = pdfrasterizer_mp_rast_get($r);
echo get_resource_type($box), ' ', $box === pdfrasterizer_mp_rast_get($r) ? 'same' : 'new', "\n";
unset($box);
echo 'still draws: ', strlen(pdfrasterizer_rasterize($r, $page, 2, 2, 2, 1, false, $flip)), "\n";

// Destroy: later calls see a null handle; a second Destroy succeeds.
pdfrasterizer_destroy($r);
pdfrasterizer_destroy($r);
try {
    pdfrasterizer_rasterize($r, $page, 2, 2, 2, 1, false, $flip);
} catch (Exception $e) {
    echo 'after destroy: ', $e->getMessage(), "\n";
}
// A handle adopted by two rasterizers is released once; the second release
// is a core error, which the destructor ignores.
$a = new_pdfrasterizer();
$b = new_pdfrasterizer();
pdfrasterizer_destroy($b);
pdfrasterizer_mp_rast_set($b, pdfrasterizer_mp_rast_get($a));
pdfrasterizer_destroy($a);
try {
    pdfrasterizer_destroy($b);
} catch (Exception $e) {
    echo 'released twice: ', $e->getMessage(), "\n";
}
unset($a, $b);
echo "end\n";
--EXPECT--
_p_korvane__PDF__PDFRasterizer type 0 postprocess 0
1: 51200 bytes, red [77] black [0] white [255], padding untouched
3: 51200 bytes, red [0 0 255] black [0 0 0] white [255 255 255], padding untouched
4: 51200 bytes, red [0 0 255 255] black [0 0 0 255] white [255 255 255 255], padding untouched
premultiplied opaque page: same
half: corner 0, page centre 255, black 0
clip: inside 77, outside 0
both: inside 77, cut by the second 0, outside 0
null clips: 0
singular: nothing drawn
string(0) ""
string(0) ""
negative height: -3 std::bad_alloc
negative stride: -3 std::bad_alloc
above 2^31 - 1 bytes: -3 the buffer of 30000 rows of 100000 bytes is above 2,147,483,647 bytes
two components: -3 QVX_PDFRasterizerRasterizeToMemory: the component count 2 is none of 1 (gray), 3 (BGR) and 4 (BGRA)
stride below width: -3 QVX_PDFRasterizerRasterizeToMemory: the stride 29 is below width x components (30 bytes)
width above 32,767: -3 QVX_PDFRasterizerRasterizeToMemory: the bitmap of 32768 x 1 pixels is outside 0 to 32,767 pixels a side
type 1: -3 QVX_PDFRasterizerCreate: the GDI+ rasterizer (type 1) is not available: only the built-in one (type 0) draws here
set type 1: -3 QVX_PDFRasterizerSetRasterizerType: the GDI+ rasterizer (type 1) is not available: only the built-in one (type 0) draws here
set type 7: -3 QVX_PDFRasterizerSetRasterizerType: the rasterizer type 7 is none of 0 (built in) and 1 (GDI+)
gamma 0: -3 QVX_PDFRasterizerSetGamma: the gamma 0 is no finite number above 0
gamma NAN: -3 QVX_PDFRasterizerSetGamma: the gamma NaN is no finite number above 0
postprocess 2: -3 QVX_PDFRasterizerSetColorPostProcessMode: the colour post-processing mode 2 is none of 0 (none) and 1 (invert)
overprint 3: -3 QVX_PDFRasterizerSetOverprint: the overprint mode 3 is none of 0, 1 and 2
overprint pdfx: set
type 0: set
update buffer: set
context null: set
callback null: set
postprocess read back 1
_p_QVX_PDFRasterizer new
still draws: 4
after destroy: QVX_PDFRasterizerRasterizeToMemory: null rasterizer
released twice: QVX_PDFRasterizerDestroy: invalid rasterizer handle (destroyed already, or never made)
end
