--TEST--
shadings: axial, radial, function-based and mesh shadings read from objects, their entries, colours at a parameter, queries that do not fit the kind, empty shadings and raw handles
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
function comps($c, $n) {
    $out = array();
    for ($i = 0; $i < $n; $i++) $out[] = round(colorpt_get($c, $i), 4);
    return implode(' ', $out);
}
function nums($a) {
    $out = array();
    foreach ($a as $v) $out[] = round($v, 4);
    return count($a) . ': ' . implode(' ', $out);
}
$exp = '<</FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1>>';
$doc = open_pdf(array(
    "<</ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] /Domain [0 2] /Extend [true false] /Function $exp /BBox [0 0 50 60] /Background [0.5 0.5 0.5] /AntiAlias true>>",
    "<</ShadingType 3 /ColorSpace /DeviceGray /Coords [10 10 0 10 10 50] /Function [<</FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1>>]>>",
    "<</ShadingType 1 /ColorSpace /DeviceGray /Domain [0 2 0 4] /Matrix [2 0 0 2 5 5] /Function " . '6 0 R' . ">>",
    stream('/ShadingType 4 /ColorSpace /DeviceGray /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 /Decode [0 1 0 1 0 1]',
           "\x00\x00\x00\xff\x00\xff\x00\x00\x00\x00\xff\x00"),
    stream('/FunctionType 4 /Domain [0 2 0 4] /Range [0 1]', '{add 10 div}'),
));
$sdf = pdfdoc_getsdfdoc($doc);
$queries = array(
    'type' => function ($s) { return shading_gettype($s); },
    'object' => function ($s) { return obj_getobjnum(shading_getsdfobj($s)); },
    'base space' => function ($s) { $cs = shading_getbasecolorspace($s); return colorspace_gettype($cs) . '/' . colorspace_getcomponentnum($cs); },
    'bbox' => function ($s) { if (!shading_hasbbox($s)) return 'none'; $r = shading_getbbox($s); return rect_getx2($r) . ' ' . rect_gety2($r); },
    'background' => function ($s) { return shading_hasbackground($s) ? comps(shading_getbackground($s), 3) : 'none'; },
    'antialias' => function ($s) { return var_export(shading_getantialias($s), true); },
    'parameters' => function ($s) { return shading_getparamstart($s) . ' to ' . shading_getparamend($s); },
    'extend' => function ($s) { return var_export(shading_isextendstart($s), true) . ' ' . var_export(shading_isextendend($s), true); },
    'axial coords' => function ($s) { return nums(shading_getcoordsaxial($s)); },
    'radial coords' => function ($s) { return nums(shading_getcoordsradial($s)); },
    'domain' => function ($s) { return nums(shading_getdomain($s)); },
    'matrix' => function ($s) { $m = shading_getmatrix($s); return qvx_matrix2d_m_a_get($m) . ' ' . qvx_matrix2d_m_h_get($m); },
    'colour at 0.5' => function ($s) { return comps(shading_getcolor($s, 0.5), 3); },
    'colour at 5.0' => function ($s) { return comps(shading_getcolor($s, 5.0), 3); },
    'colour at 1.0 2.0' => function ($s) { return comps(shading_getcolor($s, 1.0, 2.0), 1); },
);
foreach (array(2, 3, 4, 5) as $n) {
    $s = new_shading(sdfdoc_getobj($sdf, $n));
    echo "-- object $n\n";
    foreach ($queries as $what => $q) echo "$what: ", attempt(function () use ($q, $s) { return $q($s); }), "\n";
}
printf("constants: %d %d %d %d %d %d %d %d\n", Shading_e_function_shading, Shading_e_axial_shading, Shading_e_radial_shading,
    Shading_e_free_gouraud_shading, Shading_e_lattice_gouraud_shading, Shading_e_coons_shading, Shading_e_tensor_shading, Shading_e_null);

echo "-- not shadings\n";
foreach (array('<</ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 1]>>', '<</ShadingType 2 /ColorSpace /Pattern /Coords [0 0 1 1] /Function ' . $exp . '>>', '(text)') as $o) {
    $d = open_pdf(array($o));
    echo attempt(function () use ($d) { new_shading(sdfdoc_getobj(pdfdoc_getsdfdoc($d), 2)); }), "\n";
}

echo "-- empty, copies, raw handles\n";
$empty = new_shading();
printf("type %d, object %s\n", shading_gettype($empty), var_export(shading_getsdfobj($empty), true));
echo "colour: ", attempt(function () use ($empty) { return shading_getcolor($empty, 0.5); }), "\n";
$axial = new_shading(sdfdoc_getobj($sdf, 2));
$copy = new_shading($axial);
shading_destroy($axial);
shading_destroy($axial);
echo "copy after the original is destroyed: ", comps(shading_getcolor($copy, 1.0), 3), "\n";
$h = shading_mp_shade_get($copy);
echo get_resource_type($h), "\n";
$second = new_shading($h);
shading_destroy($copy);
echo "second owner: ", attempt(function () use ($second) { return shading_gettype($second); }), "\n";
unset($second);
--EXPECT--
-- object 2
type: 1
object: 2
base space: 1/3
bbox: 50 60
background: 0.5 0.5 0.5
antialias: true
parameters: 0 to 2
extend: true false
axial coords: 4: 0 0 100 0
radial coords: QVX_ShadingGetCoordsRadial: an axial shading has no radial coordinates (code -3)
domain: 4: 0 2 0 0
matrix: 1 0
colour at 0.5: 0.5 0 0.5
colour at 5.0: 0 0 1
colour at 1.0 2.0: QVX_ShadingGetColorForFunction: an axial shading has no colour at two parameters (code -3)
-- object 3
type: 2
object: 3
base space: 0/1
bbox: none
background: none
antialias: false
parameters: 0 to 1
extend: false false
axial coords: QVX_ShadingGetCoords: a radial shading has no axial coordinates (code -3)
radial coords: 6: 10 10 0 10 10 50
domain: 4: 0 1 0 0
matrix: 1 0
colour at 0.5: 0.5 0 0
colour at 5.0: 1 0 0
colour at 1.0 2.0: QVX_ShadingGetColorForFunction: a radial shading has no colour at two parameters (code -3)
-- object 4
type: 0
object: 4
base space: 0/1
bbox: none
background: none
antialias: false
parameters: QVX_ShadingGetParamStart: a function-based shading has no parameter range (code -3)
extend: QVX_ShadingIsExtendStart: a function-based shading has no /Extend (code -3)
axial coords: QVX_ShadingGetCoords: a function-based shading has no axial coordinates (code -3)
radial coords: QVX_ShadingGetCoordsRadial: a function-based shading has no radial coordinates (code -3)
domain: 4: 0 2 0 4
matrix: 2 5
colour at 0.5: QVX_ShadingGetColor: a function-based shading has no colour at one parameter (code -3)
colour at 5.0: QVX_ShadingGetColor: a function-based shading has no colour at one parameter (code -3)
colour at 1.0 2.0: 0.3
-- object 5
type: 3
object: 5
base space: 0/1
bbox: none
background: none
antialias: false
parameters: QVX_ShadingGetParamStart: a free-form triangle mesh shading has no parameter range (code -3)
extend: QVX_ShadingIsExtendStart: a free-form triangle mesh shading has no /Extend (code -3)
axial coords: QVX_ShadingGetCoords: a free-form triangle mesh shading has no axial coordinates (code -3)
radial coords: QVX_ShadingGetCoordsRadial: a free-form triangle mesh shading has no radial coordinates (code -3)
domain: QVX_ShadingGetDomain: a free-form triangle mesh shading has no /Domain (code -3)
matrix: 1 0
colour at 0.5: QVX_ShadingGetColor: a free-form triangle mesh shading has no colour at one parameter (code -3)
colour at 5.0: QVX_ShadingGetColor: a free-form triangle mesh shading has no colour at one parameter (code -3)
colour at 1.0 2.0: QVX_ShadingGetColorForFunction: a free-form triangle mesh shading has no colour at two parameters (code -3)
constants: 0 1 2 3 4 5 6 7
-- not shadings
QVX_ShadingCreate: the shading has no /Function (code -3)
QVX_ShadingCreate: the colour space of a shading cannot be a Pattern space (code -3)
QVX_ShadingCreate: a shading is a dictionary or a stream (code -3)
-- empty, copies, raw handles
type 7, object NULL
colour: QVX_ShadingGetColor: the shading is the null shading (made of nothing) (code -3)
copy after the original is destroyed: 0 0 1
_p_QVX_Shading
second owner: QVX_ShadingGetType: invalid shading handle (code -3)
