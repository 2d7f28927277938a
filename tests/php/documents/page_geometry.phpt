--TEST--
Pages: the invalid page, copies naming one page, boxes with their defaults and inheritance, rotation arithmetic, width and height, the default matrix in every form, user unit, scaling, raw handles
--INI--
velmora_host.test=1
--FILE--
<?php
function rect($x1, $y1, $x2, $y2) { return new_rect((float)$x1, (float)$y1, (float)$x2, (float)$y2); }
function corners($r) { return sprintf('%g %g %g %g', rect_getx1($r), rect_gety1($r), rect_getx2($r), rect_gety2($r)); }
function matrix($m) {
    return sprintf('[%g %g %g %g %g %g]', qvx_matrix2d_m_a_get($m), qvx_matrix2d_m_b_get($m), qvx_matrix2d_m_c_get($m),
        qvx_matrix2d_m_d_get($m), qvx_matrix2d_m_h_get($m), qvx_matrix2d_m_v_get($m));
}
function attempt($what, $call) {
    try { $r = $call(); echo "$what: ", is_float($r) ? sprintf('%g', $r) : var_export($r, true), "\n"; }
    catch (Exception $e) { printf("%s: %s (%d)\n", $what, $e->getMessage(), $e->getCode()); }
}

// The invalid page: an owned resource whose calls are core errors.
$none = new_page();
echo get_resource_type($none), ' owned ', swig_VelmoraPHP_get_newobject($none), "\n";
var_dump(page_isvalid($none));
attempt('its index', function () use ($none) { return page_getindex($none); });
attempt('its media box', function () use ($none) { return page_getmediabox($none); });

// A tree whose node gives its pages a crop box and a rotation.
$doc = new_pdfdoc();
$sdf = pdfdoc_getsdfdoc($doc);
$root = pdfdoc_getpages($doc);
obj_putrect($root, 'CropBox', 5.0, 5.0, 305.0, 405.0);
obj_putnumber($root, 'Rotate', -90.0);
$a = pdfdoc_pagecreate($doc, rect(0, 0, 400, 500));
pdfdoc_pagepushback($doc, $a);
$b = pdfdoc_pagecreate($doc, rect(0, 0, 200, 100));
pdfdoc_pagepushback($doc, $b);
obj_putnumber(page_getsdfobj($b), 'Rotate', 45.0);
obj_putrect(page_getsdfobj($b), 'CropBox', 1.0, 1.0, 2.0, 3.0);
obj_erase(page_getsdfobj($b), 'CropBox');
foreach (array('inherits' => pdfdoc_getpage($doc, 1), 'its own' => pdfdoc_getpage($doc, 2)) as $label => $p) {
    printf("%s: media %s, crop %s, art %s, visible %s, rotation %d\n", $label, corners(page_getmediabox($p)),
        corners(page_getcropbox($p)), corners(page_getbox($p, Page_e_art)), corners(page_getvisiblecontentbox($p)), page_getrotation($p));
}
var_dump(page_isvalid($a), page_getindex($b), obj_getobjnum(page_getsdfobj($a)) === obj_getobjnum(page_getsdfobj(pdfdoc_getpage($doc, 1))));

// A copy names the same page: a rotation set through it is seen through the first.
$copy = new_page($a);
page_setrotation($copy, Page_e_180);
printf("rotation through the copy: %d; the same page from an object: index %d\n", page_getrotation($a),
    page_getindex(new_page(page_getsdfobj($a))));
attempt('a page from a number object', function () use ($doc) { return page_isvalid(new_page(pdfdoc_createindirectnumber($doc, 1))); });

// Width and height are those of the box as displayed.
printf("width %g height %g (crop), media %g x %g\n", page_getpagewidth($a), page_getpageheight($a),
    page_getpagewidth($a, Page_e_media), page_getpageheight($a, Page_e_media));
page_setrotation($a, Page_e_90);
printf("turned: width %g height %g (crop)\n", page_getpagewidth($a), page_getpageheight($a));

// Rotation arithmetic is the core's.
printf("add 90+270=%d, subtract 90-270=%d, 270 in degrees %d, -90 degrees=%d, 450 degrees=%d\n",
    page_addrotations(Page_e_90, Page_e_270), page_subtractrotations(Page_e_90, Page_e_270),
    page_rotationtodegree(Page_e_270), page_degreetorotation(-90), page_degreetorotation(450));
attempt('45 degrees', function () { return page_degreetorotation(45); });
attempt('rotation 4', function () use ($a) { page_setrotation($a, 4); });
attempt('box 7', function () use ($a) { return page_getbox($a, 7); });

// The default matrix: each shorter form fills in no flip, the crop box, no turn.
page_setrotation($a, Page_e_0);
echo matrix(page_getdefaultmatrix($a)), ' ', matrix(page_getdefaultmatrix($a, false, Page_e_crop, Page_e_0)), "\n";
echo matrix(page_getdefaultmatrix($a, true)), ' ', matrix(page_getdefaultmatrix($a, true, Page_e_media)), "\n";
echo matrix(page_getdefaultmatrix($a, false, Page_e_media, Page_e_90)), "\n";

// User unit and scaling.
printf("user unit %g\n", page_getuserunitsize($a));
page_setuserunitsize($a, 2.5);
printf("user unit %g\n", page_getuserunitsize($a));
attempt('user unit 0', function () use ($a) { page_setuserunitsize($a, 0.0); });
page_scale($b, 0.5);
printf("scaled: media %s, crop %s\n", corners(page_getmediabox($b)), corners(page_getcropbox($b)));
attempt('scale -1', function () use ($b) { page_scale($b, -1.0); });
page_setbox($b, Page_e_trim, rect(1, 2, 3, 4));
page_setmediabox($b, rect(0, 0, 50, 60));
printf("set: trim %s, media %s\n", corners(page_getbox($b, Page_e_trim)), corners(page_getmediabox($b)));

// Raw handles: a box of a copy of the handle; set makes a page name another.
$raw = page_mp_page_get($a);
echo get_resource_type($raw), ' owned ', swig_VelmoraPHP_get_newobject($raw), "\n";
$other = new_page($b);
page_mp_page_set($other, $raw);
printf("after mp_page_set: index %d; from the raw handle: index %d\n", page_getindex($other), page_getindex(new_page($raw)));

// Views are interned: asking again makes no handle, a page resource released
// releases nothing in the core.
$pages = velmora_test_handles('Page');
for ($i = 0; $i < 5; $i++) { $p = pdfdoc_getpage($doc, 1); $q = new_page($p); unset($p, $q); }
$after = velmora_test_handles('Page');
printf("page handles made by asking again: %d, released: %d\n", $after['created'] - $pages['created'], $after['released'] - $pages['released']);

// A view outliving its document is a core error, never a crash.
pdfdoc_close($doc);
attempt('a page of a closed document', function () use ($a) { return page_getrotation($a); });
--EXPECT--
_p_korvane__PDF__Page owned 1
bool(false)
its index: QVX_PageGetIndex: invalid page (the page of the null object) (-3)
its media box: QVX_PageGetMediaBox: invalid page (the page of the null object) (-3)
inherits: media 0 0 400 500, crop 5 5 305 405, art 5 5 305 405, visible 5 5 305 405, rotation 3
its own: media 0 0 200 100, crop 5 5 305 405, art 5 5 305 405, visible 5 5 305 405, rotation 0
bool(true)
int(2)
bool(true)
rotation through the copy: 2; the same page from an object: index 1
a page from a number object: QVX_PageCreate: the object is not a dictionary (-3)
width 300 height 400 (crop), media 400 x 500
turned: width 400 height 300 (crop)
add 90+270=0, subtract 90-270=2, 270 in degrees 270, -90 degrees=3, 450 degrees=1
45 degrees: QVX_PageDegreeToRotation: 45 degrees is not a multiple of 90 (-3)
rotation 4: QVX_PageSetRotation: rotation 4 is none of 0 to 3 (quarter turns) (-3)
box 7: QVX_PageGetBox: box 7 is none of 0 (media) to 4 (art) (-3)
[1 0 0 1 -5 -5] [1 0 0 1 -5 -5]
[1 0 0 -1 -5 405] [1 0 0 -1 0 500]
[0 -1 1 0 0 400]
user unit 1
user unit 2.5
user unit 0: QVX_PageSetUserUnitSize: the user unit 0 is not a positive number (-3)
scaled: media 0 0 100 50, crop 2.5 2.5 152.5 202.5
scale -1: QVX_PageScale: the factor -1 is not a positive number (-3)
set: trim 1 2 3 4, media 0 0 50 60
_p_QVX_Page owned 1
after mp_page_set: index 1; from the raw handle: index 1
page handles made by asking again: 0, released: 0
a page of a closed document: QVX_PageGetRotation: invalid page handle: its document is closed, or the value is no page (-3)
