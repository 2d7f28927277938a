--TEST--
graphics states and readers: values, conversions, copies on first set, lookups, raw handles and destroy
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/content_support.inc';
function attempt($label, $f) {
    try { $r = $f(); echo "$label: ", var_export($r, true), "\n"; }
    catch (Exception $e) { echo "$label: exception ", $e->getCode(), ' ', $e->getMessage(), "\n"; }
}
$doc = content_doc("4 w [3 1] 2 d 0 0 m 1 1 l S 0 0 m 2 2 l S /Fm1 Do",
    '/Font << /5 << /Type /Font /Subtype /Type1 /BaseFont /Symbol >> >> /XObject << /Fm1 5 0 R >>',
    array(5 => array('<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] >>', '')));
$reader = new_elementreader();
elementreader_begin($reader, pdfdoc_getpage($doc, 1));
$a = elementreader_next($reader);
$b = elementreader_next($reader);
$gs = element_getgstate($a);
$same = new_gstate($gs);
var_dump(gstate_getlinewidth($gs), gstate_getdashes($gs), gstate_getphase($gs));
gstate_setlinewidth($same, 9);
var_dump(gstate_getlinewidth($gs), gstate_getlinewidth(element_getgstate($a)), gstate_getlinewidth(element_getgstate($b)));
gstate_setdashpattern($gs, array(), 0.0);
var_dump(gstate_getdashes($gs));
gstate_setdashpattern($gs, 3.0, 1.5);
var_dump(gstate_getdashes($gs), gstate_getphase($gs));
gstate_setdashpattern($gs, null, 0.0);
var_dump(count(gstate_getdashes($gs)));
gstate_setlinecap($gs, "2");
var_dump(gstate_getlinecap($gs));
attempt('cap 7', function () use ($gs) { return gstate_setlinecap($gs, 7); });
attempt('blend mode 17', function () use ($gs) { return gstate_setblendmode($gs, 17); });
attempt('an infinite width', function () use ($gs) { return gstate_setlinewidth($gs, INF); });
attempt('a NaN rise', function () use ($gs) { return gstate_settextrise($gs, NAN); });
foreach (array('0', '', 0, null, 'no') as $flag) {
    gstate_settextknockout($gs, $flag);
    echo var_export($flag, true), ' => ', var_export(gstate_istextknockout($gs), true), "\n";
}
gstate_settransform($gs, 1.0, 0.0, 0.0, 1.0, 5.0, 6.0);
gstate_concat($gs, new_matrix2d(2.0, 0.0, 0.0, 2.0, 0.0, 0.0));
echo content_matrix(gstate_gettransform($gs)), "\n";
var_dump(gstate_getsoftmask($gs), gstate_getrenderingintent($gs), gstate_getblendmode($gs), gstate_gethorizontalscale($gs));
var_dump(gstate_getrenderingintenttype(null), gstate_getrenderingintenttype(3), gstate_getrenderingintenttype('Saturation'));
$mask = pdfdoc_createindirectdict($doc);
gstate_setsoftmask($gs, $mask);
var_dump(obj_getobjnum(gstate_getsoftmask($gs)) === obj_getobjnum($mask));
var_dump(@gstate_getflatness($gs, 1));
attempt('a state of no element', function () { return gstate_getlinewidth(new_gstate()); });
$cell = gstate_mp_state_get($gs);
var_dump(gstate_getlinewidth(new_gstate($cell)));

echo "-- reader\n";
var_dump(elementreader_ischanged($reader, "6"), elementreader_ischanged($reader, GState_e_line_cap));
attempt('attribute 40', function () use ($reader) { return elementreader_ischanged($reader, 40); });
$it = elementreader_getchangesiterator($reader);
$changes = array();
while (gschangesiterator_hasnext($it)) { $changes[] = gschangesiterator_current($it); gschangesiterator_next($it); }
echo implode(' ', $changes), "\n";
var_dump(obj_isdict(elementreader_getfont($reader, 5)), elementreader_getfont($reader, null), elementreader_getxobject($reader, 'Nope'));
attempt('a form opened on a path', function () use ($reader) { return elementreader_formbegin($reader); });
attempt('a pattern opened with no pattern colour', function () use ($reader) { return elementreader_patternbegin($reader, true); });
attempt('a Type 3 glyph of no run', function () use ($reader) { return elementreader_type3fontbegin($reader, new_qvx_chardata()); });
elementreader_next($reader);
var_dump(elementreader_formbegin($reader), elementreader_next($reader), elementreader_end($reader));
var_dump(element_gettype(elementreader_current($reader)) === Element_e_form, elementreader_end($reader), elementreader_end($reader));
var_dump(elementreader_next($reader), elementreader_current($reader));
// Reading a stream object with the one-object form.
$stream = pdfdoc_createindirectstream($doc, "1 0 0 RG 0 0 m 5 5 l S", 22);
elementreader_begin($reader, $stream);
echo content_describe(elementreader_next($reader)), "\n";
elementreader_appendresource($reader, obj_findobj(page_getsdfobj(pdfdoc_getpage($doc, 1)), 'Resources'));
var_dump(obj_isstream(elementreader_getxobject($reader, 'Fm1')));

echo "-- destroy\n";
$cell = elementreader_mp_reader_get($reader);
elementreader_destroy($reader);
elementreader_destroy($reader);
echo "destroyed twice through the object: fine\n";
$again = new_elementreader($cell);
attempt('the released core reader again', function () use ($again) { return elementreader_destroy($again); });
$none = elementreader_mp_reader_get($reader);
attempt('a reader holding the null handle', function () use ($none) { return elementreader_next(new_elementreader($none)); });
--EXPECT--
float(4)
array(2) {
  [0]=>
  float(3)
  [1]=>
  float(1)
}
float(2)
float(9)
float(9)
float(4)
array(0) {
}
array(1) {
  [0]=>
  float(3)
}
float(1.5)
int(0)
int(2)
cap 7: exception -3 QVX_GStateSetLineCap: line cap 7 is none of 0 to 2
blend mode 17: exception -3 QVX_GStateSetBlendMode: blend mode 17 is none of 0 to 16
an infinite width: exception -3 QVX_GStateSetLineWidth: line width inf is not a finite number
a NaN rise: exception -3 QVX_GStateSetTextRise: text rise nan is not a finite number
'0' => false
'' => false
0 => false
NULL => false
'no' => true
2 0 0 2 5 6
NULL
int(1)
int(1)
float(100)
int(1)
int(1)
int(2)
bool(true)
NULL
a state of no element: exception -3 QVX_GStateGetLineWidth: null graphics state
float(9)
-- reader
bool(true)
bool(false)
attribute 40: exception -3 QVX_ElementReaderIsChanged: attribute 40 is none of 0 to 36
6 11
bool(true)
NULL
NULL
a form opened on a path: exception -3 QVX_ElementReaderFormBegin: the current element is no form but a path
a pattern opened with no pattern colour: exception -3 QVX_ElementReaderPatternBegin: the element's fill colour is no pattern
a Type 3 glyph of no run: exception -3 QVX_ElementReaderType3FontBegin: the current element is no text run in a Type 3 font but a path
NULL
NULL
bool(true)
bool(true)
bool(true)
bool(false)
NULL
NULL
1 [1 0 0 1 0 0] ops 1,2 pts 0,0,5,5 S
bool(true)
-- destroy
destroyed twice through the object: fine
the released core reader again: exception -3 QVX_ElementReaderDestroy: invalid element reader handle (destroyed already, or never made)
a reader holding the null handle: exception -3 QVX_ElementReaderNext: null element reader
