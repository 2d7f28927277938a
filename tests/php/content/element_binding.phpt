--TEST--
elements and path data: views share their element, values cross as the Parts say, counts stay within strings, stale elements are core errors
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/content_support.inc';
function attempt($label, $f) {
    try { $r = $f(); echo "$label: ", var_export($r, true), "\n"; }
    catch (Exception $e) { echo "$label: exception ", $e->getCode(), ' ', $e->getMessage(), "\n"; }
}
$doc = content_doc("0 0 m 10 10 l S BT /F1 12 Tf (ab\x00cd) Tj ET /Im1 Do /Big Do",
    '/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Courier >> >> /XObject << /Im1 5 0 R /Big 6 0 R >>',
    array(5 => array('<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 >>', "\x80"),
          6 => array('<< /Type /XObject /Subtype /Image /Width 100000 /Height 100000 /ColorSpace /DeviceRGB /BitsPerComponent 8 >>', '')));
$reader = new_elementreader();
elementreader_begin($reader, pdfdoc_getpage($doc, 1));
$path = elementreader_next($reader);

echo "-- views\n";
$copy = new_element($path);
element_setpathclip($copy, true);
var_dump(element_isclippingpath($path), element_gettype($path) === Element_e_path);
$empty = new_element();
$box = element_mp_elem_get($empty);
attempt('a null element', function () use ($box) { return element_gettype(new_element($box)); });
$moved = new_element();
element_mp_elem_set($moved, element_mp_elem_get($path));
var_dump(element_isclippingpath($moved));

echo "-- path data\n";
$data = element_getpathdata($path);
var_dump(pathdata_isdefined($data), pathdata_getglyphindex($data), bin2hex(pathdata_getoperators($data)), pathdata_getpoints($data));
element_setpathdata($path, $data);
var_dump(pathdata_getpoints(element_getpathdata($path)) === pathdata_getpoints($data));
$p = new_pathdata();
var_dump(pathdata_is_def_get($p), pathdata_glyph_index_get($p), pathdata_getoperators($p), pathdata_getpoints($p));
$p = new_pathdata(true, 7, "\x01\x02", array(1.0, 2.0, 3.0, 4.0));
var_dump(strlen(pathdata_getoperators($p)), count(pathdata_getpoints($p)), pathdata_getglyphindex($p));
pathdata_setpoints($p, 2.5);
var_dump(pathdata_getpoints($p));
pathdata_setpoints($p, null);
var_dump(pathdata_getpoints($p));
pathdata_setoperators($p, 5);
var_dump(pathdata_getoperators($p));
pathdata_glyph_index_set($p, 4294967296 + 7);
var_dump(pathdata_glyph_index_get($p));
// The borrowed vectors are the members themselves and keep their path data alive.
$oprs = pathdata_oprs_get($p);
vectoruchar_push($oprs, 6);
var_dump(bin2hex(pathdata_getoperators($p)));
$pts = pathdata_pts_get(new_pathdata(true, 0, '', array(9.5)));
var_dump(vectordouble_size($pts), vectordouble_get($pts, 0));
unset($p);
vectoruchar_push($oprs, 1);
var_dump(vectoruchar_size($oprs));
attempt('a path setter on a run', function () use ($reader) {
    elementreader_next($reader);
    return element_setpathfill(elementreader_next($reader), true);
});
attempt('an operator outside 1 to 6', function () use ($path) {
    return element_setpathdata($path, new_pathdata(true, 0, "\x09", array()));
});

echo "-- text\n";
$run = elementreader_current($reader);
var_dump(element_gettextdatasize($run), bin2hex(element_gettextdata($run)), element_hastextmatrix($run));
element_settextdata($run, "xyzuvw", 3);
var_dump(element_gettextdata($run));
element_settextdata($run, "xyzuvw", 4294967296 + 2);
var_dump(element_gettextdata($run));
attempt('a length below 0', function () use ($run) { return element_settextdata($run, "xyzuvw", -1); });
attempt('a length past the string', function () use ($run) { return element_settextdata($run, "xyzuvw", 7); });
element_settextmatrix($run, 1.0, 0.0, 0.0, 1.0, 5.0, 6.0);
echo content_matrix(element_gettextmatrix($run)), "\n";
element_settextmatrix($run, new_matrix2d(2.0, 0.0, 0.0, 2.0, 0.0, 0.0));
echo content_matrix(element_gettextmatrix($run)), "\n";
attempt('a non-finite adjustment', function () use ($run) { return element_setposadjustment($run, INF); });
element_setposadjustment($run, -250.0);
var_dump(element_getposadjustment($run), element_updatetextmetrics($run));
$it = element_getchariterator($run);
$chars = array();
while (chariterator_hasnext($it)) {
    $c = chariterator_current($it);
    $chars[] = qvx_chardata_char_code_get($c) . '@' . qvx_chardata_x_get($c);
    chariterator_next($it);
}
echo implode(' ', $chars), "\n";

echo "-- images\n";
elementreader_next($reader);
$image = elementreader_next($reader);
var_dump(element_getimagedatasize($image), element_getmask($image), element_getdecodearray($image),
    element_isimagemask($image), element_getimagerenderingintent($image));
$reader2 = filterreader_read(new_filterreader(element_getimagedata($image)), 10);
var_dump(bin2hex($reader2));
$big = elementreader_next($reader);
attempt('an image past 2^31-1 bytes', function () use ($big) { return element_getimagedatasize($big); });
echo "-- stale\n";
$gs = element_getgstate($path);
elementreader_end($reader);
attempt('an element after its reading ended', function () use ($path) { return element_gettype($path); });
attempt('its state', function () use ($gs) { return gstate_getlinewidth($gs); });
--EXPECT--
-- views
bool(true)
bool(true)
a null element: exception -3 QVX_ElementGetType: null element
bool(true)
-- path data
bool(true)
int(0)
string(4) "0102"
array(4) {
  [0]=>
  float(0)
  [1]=>
  float(0)
  [2]=>
  float(10)
  [3]=>
  float(10)
}
bool(true)
bool(true)
int(0)
string(0) ""
array(0) {
}
int(2)
int(4)
int(7)
array(1) {
  [0]=>
  float(2.5)
}
array(0) {
}
string(1) "5"
int(7)
string(4) "3506"
int(1)
float(9.5)
int(3)
a path setter on a run: exception -3 QVX_ElementSetPathFill: a text run element has no path flags
an operator outside 1 to 6: exception -3 QVX_ElementSetPathTypes: path operator 9 at 0 is none of 1 (moveto) to 6 (closepath)
-- text
int(5)
string(10) "6162006364"
bool(true)
string(3) "xyz"
string(2) "xy"
a length below 0: exception -3 count -1 is outside the string's 6 bytes
a length past the string: exception -3 count 7 is outside the string's 6 bytes
1 0 0 1 5 6
2 0 0 2 0 0
a non-finite adjustment: exception -3 QVX_ElementSetPosAdjustment: position adjustment inf is not a finite number
float(-250)
NULL
120@3 121@10.2
-- images
int(1)
NULL
NULL
bool(false)
int(1)
string(2) "80"
an image past 2^31-1 bytes: exception -3 QVX_ElementGetImageDataSize: the image's data size 30000000000 bytes is past 2^31-1
-- stale
an element after its reading ended: exception -3 QVX_ElementGetType: invalid element handle (its reading ended, or it was released)
its state: exception -3 QVX_GStateGetLineWidth: invalid graphics state handle (its element is gone, or it was never made)
