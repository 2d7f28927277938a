--TEST--
pattern colours: tiling and shading patterns read from objects, their kind, matrix, shading and tiling entries, queries that do not fit the kind, empty patterns and raw handles
--FILE--
<?php
function open_pdf($objects) {
    $pdf = "%PDF-1.7\n";
    $offsets = array();
    array_unshift($objects, '<</Type /Catalog>>');
    foreach ($objects as $i => $o) {
        $offsets[] = strlen($pdf);
        $pdf .= ($i + 1) . " 0 obj\n$o\nendobj\n";
    }
    $xref = strlen($pdf);
    $pdf .= "xref\n0 " . (count($objects) + 1) . "\n0000000000 65535 f \n";
    foreach ($offsets as $at) $pdf .= sprintf("%010d 00000 n \n", $at);
    $pdf .= "trailer\n<</Size " . (count($objects) + 1) . " /Root 1 0 R>>\nstartxref\n$xref\n%%EOF\n";
    return new_pdfdoc($pdf, strlen($pdf));
}
function stream($dict, $data) { return "<<$dict /Length " . strlen($data) . ">>\nstream\n$data\nendstream"; }
function attempt($f) {
    try {
        $r = $f();
        return $r === null ? 'ok' : $r;
    } catch (Exception $e) {
        return $e->getMessage() . ' (code ' . $e->getCode() . ')';
    }
}
$doc = open_pdf(array(
    stream('/PatternType 1 /PaintType 1 /TilingType 2 /BBox [0 0 10 20] /XStep 12 /YStep 24 /Matrix [1 0 0 1 3 4] /Resources <<>>', '0 0 5 5 re f'),
    stream('/PatternType 1 /PaintType 2 /TilingType 3 /BBox [0 0 1 1] /XStep 1 /YStep -1 /Resources <<>>', '0 0 1 1 re f'),
    '<</PatternType 2 /Matrix [2 0 0 2 0 0] /Shading <</ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 1 0] /Function <</FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1>>>>>>',
));
$sdf = pdfdoc_getsdfdoc($doc);
$queries = array(
    'type' => function ($p) { return patterncolor_gettype($p); },
    'object' => function ($p) { return obj_getobjnum(patterncolor_getsdfobj($p)); },
    'matrix' => function ($p) { $m = patterncolor_getmatrix($p); return qvx_matrix2d_m_a_get($m) . ' ' . qvx_matrix2d_m_h_get($m) . ' ' . qvx_matrix2d_m_v_get($m); },
    'shading' => function ($p) { $s = patterncolor_getshading($p); return get_resource_type($s) . ' type ' . shading_gettype($s); },
    'tiling type' => function ($p) { return patterncolor_gettilingtype($p); },
    'bbox' => function ($p) { $r = patterncolor_getbbox($p); return rect_getx2($r) . ' ' . rect_gety2($r); },
    'steps' => function ($p) { return patterncolor_getxstep($p) . ' ' . patterncolor_getystep($p); },
);
foreach (array(2, 3, 4) as $n) {
    $p = new_patterncolor(sdfdoc_getobj($sdf, $n));
    echo "-- object $n\n";
    foreach ($queries as $what => $q) echo "$what: ", attempt(function () use ($q, $p) { return $q($p); }), "\n";
}
printf("types: %d %d %d %d; tiling: %d %d %d\n", PatternColor_e_uncolored_tiling_pattern, PatternColor_e_colored_tiling_pattern,
    PatternColor_e_shading, PatternColor_e_null, PatternColor_e_constant_spacing, PatternColor_e_no_distortion,
    PatternColor_e_constant_spacing_fast_fill);

echo "-- shadings of a pattern are the script's own\n";
$p = new_patterncolor(sdfdoc_getobj($sdf, 4));
$s1 = patterncolor_getshading($p);
$s2 = patterncolor_getshading($p);
shading_destroy($s1);
patterncolor_destroy($p);
printf("the other after the pattern went: type %d, colour %g\n", shading_gettype($s2), colorpt_get(shading_getcolor($s2, 0.25), 0));

echo "-- not patterns\n";
foreach (array('<</PatternType 3>>', stream('/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 1 1] /XStep 0 /YStep 1', ''), '<</PatternType 2>>') as $o) {
    $d = open_pdf(array($o));
    echo attempt(function () use ($d) { new_patterncolor(sdfdoc_getobj(pdfdoc_getsdfdoc($d), 2)); }), "\n";
}

echo "-- empty, copies, raw handles\n";
$empty = new_patterncolor();
printf("type %d, object %s\n", patterncolor_gettype($empty), var_export(patterncolor_getsdfobj($empty), true));
echo "matrix: ", attempt(function () use ($empty) { return patterncolor_getmatrix($empty); }), "\n";
$tiling = new_patterncolor(sdfdoc_getobj($sdf, 2));
$copy = new_patterncolor($tiling);
patterncolor_destroy($tiling);
patterncolor_destroy($tiling);
echo "copy after the original is destroyed: ", patterncolor_getxstep($copy), "\n";
$h = patterncolor_mp_pc_get($copy);
echo get_resource_type($h), "\n";
$second = new_patterncolor($h);
patterncolor_destroy($copy);
echo "second owner: ", attempt(function () use ($second) { return patterncolor_gettype($second); }), "\n";
unset($second);
--EXPECT--
-- object 2
type: 1
object: 2
matrix: 1 3 4
shading: QVX_PatternColorGetShading: a tiling pattern has no shading (code -3)
tiling type: 1
bbox: 10 20
steps: 12 24
-- object 3
type: 0
object: 3
matrix: 1 0 0
shading: QVX_PatternColorGetShading: a tiling pattern has no shading (code -3)
tiling type: 2
bbox: 1 1
steps: 1 -1
-- object 4
type: 2
object: 4
matrix: 2 0 0
shading: _p_korvane__PDF__Shading type 1
tiling type: QVX_PatternColorGetTilingType: a shading pattern has no tiling type (code -3)
bbox: QVX_PatternColorGetBBox: a shading pattern has no /BBox (code -3)
steps: QVX_PatternColorGetXStep: a shading pattern has no /XStep (code -3)
types: 0 1 2 3; tiling: 0 1 2
-- shadings of a pattern are the script's own
the other after the pattern went: type 1, colour 0.25
-- not patterns
QVX_PatternColorCreate: /PatternType 3 is outside 1 to 2 (code -3)
QVX_PatternColorCreate: the tiling pattern's /XStep or /YStep is missing or 0 (code -3)
QVX_PatternColorCreate: the shading pattern has no /Shading (code -3)
-- empty, copies, raw handles
type 3, object NULL
matrix: QVX_PatternColorGetMatrix: the pattern colour is the null pattern colour (made of nothing) (code -3)
copy after the original is destroyed: 12
_p_QVX_PatternColor
second owner: QVX_PatternColorGetType: invalid pattern colour handle (code -3)
