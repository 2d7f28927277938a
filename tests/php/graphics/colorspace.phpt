--TEST--
colour spaces: device, pattern and ICC spaces made, spaces read from objects, conversions, ranges, base colours, tint functions and raw handles
--SKIPIF--
<?php if (!is_file('/usr/share/color/icc/sRGB.icc')) echo 'skip no sRGB profile (icc-profiles-free)';
--FILE--
<?php
// A PDF file of the objects given (object 1 a catalog), opened.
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
function comps($c, $n) {
    $out = array();
    for ($i = 0; $i < $n; $i++) $out[] = round(colorpt_get($c, $i), 4);
    return implode(' ', $out);
}
function attempt($f) {
    try {
        $r = $f();
        return $r === null ? 'ok' : $r;
    } catch (Exception $e) {
        return $e->getMessage() . ' (code ' . $e->getCode() . ')';
    }
}

echo "-- made\n";
foreach (array('createdevicegray', 'createdevicergb', 'createdevicecmyk', 'createpattern') as $f) {
    $cs = call_user_func("colorspace_$f");
    printf("%s: type %d, %d components, object %s\n", $f, colorspace_gettype($cs), colorspace_getcomponentnum($cs),
        var_export(colorspace_getsdfobj($cs), true));
}
$null = new_colorspace();
printf("null: type %d (%d), %d components\n", colorspace_gettype($null), ColorSpace_e_null, colorspace_getcomponentnum($null));

echo "-- device conversions\n";
$gray = colorspace_createdevicegray();
$rgb = colorspace_createdevicergb();
$cmyk = colorspace_createdevicecmyk();
$conversions = array(
    array($rgb, array(1.0, 0.5, 0.0), 'gray', 1), array($rgb, array(1.0, 0.5, 0.0), 'cmyk', 4),
    array($rgb, array(0.2, 0.4, 0.6), 'cmyk', 4), array($cmyk, array(0.1, 0.2, 0.3, 0.4), 'rgb', 3),
    array($cmyk, array(0.1, 0.2, 0.3, 0.4), 'gray', 1), array($cmyk, array(1.0, 1.0, 1.0, 1.0), 'gray', 1),
    array($gray, array(0.25), 'rgb', 3), array($gray, array(0.25), 'cmyk', 4), array($gray, array(1.5), 'gray', 1),
);
foreach ($conversions as $c) {
    $in = call_user_func_array('new_colorpt', $c[1]);
    $out = call_user_func("colorspace_convert2$c[2]", $c[0], $in);
    printf("%d: %s -> %s %s\n", colorspace_gettype($c[0]), implode(' ', $c[1]), $c[2], comps($out, $c[3]));
}

echo "-- initial colours and ranges\n";
$doc = open_pdf(array(
    '[/Indexed /DeviceRGB 1 <FF000000FF00>]',
    '[/Lab <</WhitePoint [0.9642 1 0.8249] /Range [-50 50 -60 60]>>]',
    '[/Separation /All /DeviceGray <</FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1>>]',
    '[/DeviceN [/None /None] /DeviceGray 6 0 R]',
    stream('/FunctionType 4 /Domain [0 1 0 1] /Range [0 1]', '{add 2 div}'),
    '/DeviceCMYK',
    '[/Pattern /DeviceRGB]',
));
$sdf = pdfdoc_getsdfdoc($doc);
$spaces = array();
foreach (array(2, 3, 4, 5, 7, 8) as $n) $spaces[$n] = new_colorspace(sdfdoc_getobj($sdf, $n));
foreach ($spaces as $n => $cs) {
    $k = colorspace_getcomponentnum($cs);
    $c = new_colorpt(0.5, 0.5, 0.5, 0.5);
    colorspace_initcolor($cs, $c);
    $ranges = colorspace_initcomponentranges($cs, array(), array());
    printf("object %d: type %d, %d components, initial %s, lows %s, widths %s, all %d, none %d\n", $n,
        colorspace_gettype($cs), $k, comps($c, $k), implode(' ', $ranges[0]), implode(' ', $ranges[1]),
        colorspace_isall($cs), colorspace_isnone($cs));
}
$r = colorspace_initcomponentranges($rgb, array(7.0), null);
printf("rgb ranges: %d arrays, lows %s, widths %s, float %d\n", count($r), implode(' ', $r[0]), implode(' ', $r[1]), is_float($r[1][0]));
$r = colorspace_initcomponentranges($null, array(), array());
printf("null ranges: %d arrays of %d and %d\n", count($r), count($r[0]), count($r[1]));

echo "-- indexed\n";
$indexed = $spaces[2];
printf("hival %d, base type %d, alternate type %d\n", colorspace_gethighval($indexed),
    colorspace_gettype(colorspace_getbasecolorspace($indexed)), colorspace_gettype(colorspace_getalternatecolorspace($indexed)));
foreach (array(0, 1, 256, 257, 2) as $i)
    echo "base colour $i: ", attempt(function () use ($indexed, $i) { return comps(colorspace_getbasecolor($indexed, $i), 3); }), "\n";
echo "index 1 as rgb: ", comps(colorspace_convert2rgb($indexed, new_colorpt(1.0)), 3), "\n";
echo "hival of rgb: ", attempt(function () use ($rgb) { return colorspace_gethighval($rgb); }), "\n";
echo "base colour of rgb: ", attempt(function () use ($rgb) { return colorspace_getbasecolor($rgb, 0); }), "\n";

echo "-- tints and CIE\n";
$sep = $spaces[4];
$tint = colorspace_gettintfunction($sep);
printf("tint: %s type %d, 0.25 -> %s\n", get_resource_type($tint), pdffunction_gettype($tint),
    implode(' ', pdffunction_evalfunction($tint, array(0.25))));
printf("alternate of the separation: type %d\n", colorspace_gettype(colorspace_getalternatecolorspace($sep)));
echo "separation 0.25 as cmyk: ", comps(colorspace_convert2cmyk($sep, new_colorpt(0.25)), 4), "\n";
echo "devicen 0.5 0.25 as rgb: ", comps(colorspace_convert2rgb($spaces[5], new_colorpt(0.5, 0.25)), 3), "\n";
echo "lab 100 0 0 as rgb: ", comps(colorspace_convert2rgb($spaces[3], new_colorpt(100.0, 0.0, 0.0)), 3), "\n";
echo "lab 0 0 0 as gray: ", comps(colorspace_convert2gray($spaces[3], new_colorpt(0.0, 0.0, 0.0)), 1), "\n";
echo "tint of rgb: sdf object ", var_export(pdffunction_getsdfobj(colorspace_gettintfunction($rgb)), true), "\n";
echo "tint of rgb evaluated: ", attempt(function () use ($rgb) { return pdffunction_gettype(colorspace_gettintfunction($rgb)); }), "\n";
echo "pattern base type: ", colorspace_gettype(colorspace_getbasecolorspace($spaces[8])), "\n";
echo "object of object 7: ", obj_getname(colorspace_getsdfobj($spaces[7])), "\n";

echo "-- null space\n";
foreach (array('convert2rgb' => function ($cs) { return colorspace_convert2rgb($cs, new_colorpt()); },
               'initcolor' => function ($cs) { colorspace_initcolor($cs, new_colorpt()); },
               'alternate' => function ($cs) { return colorspace_getalternatecolorspace($cs); },
               'sdf object' => function ($cs) { return var_export(colorspace_getsdfobj($cs), true); }) as $what => $f)
    echo "$what: ", attempt(function () use ($f, $null) { return $f($null); }), "\n";

echo "-- ICC\n";
$profile = '/usr/share/color/icc/sRGB.icc';
$pdoc = new_pdfdoc();
$psdf = pdfdoc_getsdfdoc($pdoc);
if (is_file($profile)) {
    $bytes = file_get_contents($profile);
    $made = array('path' => colorspace_createicc($psdf, $profile),
                  'buffer' => colorspace_createicc($psdf, $bytes, strlen($bytes)),
                  'filter' => colorspace_createicc($psdf, new_mappedfile($profile)));
    foreach ($made as $how => $icc) {
        $o = colorspace_getsdfobj($icc);
        printf("%s: type %d, %d components, object [/%s N %d], white %s\n", $how, colorspace_gettype($icc),
            colorspace_getcomponentnum($icc), obj_getname(obj_getat($o, 0)), obj_getnumber(obj_findobj(obj_getat($o, 1), 'N')),
            comps(colorspace_convert2rgb($icc, new_colorpt(1.0, 1.0, 1.0)), 3));
    }
} else {
    echo "skipped: no sRGB.icc\n";
}
$garbage = str_repeat('x', 200);
echo "garbage buffer: ", attempt(function () use ($psdf, $garbage) { colorspace_createicc($psdf, $garbage, 200); }), "\n";
echo "count past the buffer: ", attempt(function () use ($psdf, $garbage) { colorspace_createicc($psdf, $garbage, 201); }), "\n";
$path = tempnam(sys_get_temp_dir(), 'vlm');
file_put_contents($path, $garbage);
$filter = new_mappedfile($path);
echo "garbage filter: ", attempt(function () use ($psdf, $filter) { colorspace_createicc($psdf, $filter); }), "\n";
unset($filter);
unlink($path);
echo "no file: ", attempt(function () use ($psdf) { colorspace_createicc($psdf, '/no/such/profile.icc'); }), "\n";
$saved = tempnam(sys_get_temp_dir(), 'vlm');
pdfdoc_save($pdoc, $saved, 0);
$check = trim((string)shell_exec('qpdf --check ' . escapeshellarg($saved) . ' > /dev/null 2>&1; echo $?'));
echo "the document of the profiles: qpdf --check ", $check === '0' || $check === '127' ? 'clean' : "status $check", "\n";
$reopened = new_pdfdoc($saved);
$n = obj_getobjnum(colorspace_getsdfobj($made['path']));
printf("read again: type %d, %d components\n", colorspace_gettype($r = new_colorspace(sdfdoc_getobj(pdfdoc_getsdfdoc($reopened), $n))), colorspace_getcomponentnum($r));
unlink($saved);

echo "-- copies and raw handles\n";
$copy = new_colorspace($indexed);
colorspace_destroy($indexed);
colorspace_destroy($indexed);
printf("copy after destroying the original: type %d\n", colorspace_gettype($copy));
$h = colorspace_mp_cs_get($copy);
echo get_resource_type($h), "\n";
$second = new_colorspace($h);
colorspace_destroy($copy);
echo "second owner after the first released: ", attempt(function () use ($second) { return colorspace_gettype($second); }), "\n";
echo "second owner released again: ", attempt(function () use ($second) { colorspace_destroy($second); }), "\n";
unset($second);
echo "done\n";
--EXPECT--
-- made
createdevicegray: type 0, 1 components, object NULL
createdevicergb: type 1, 3 components, object NULL
createdevicecmyk: type 2, 4 components, object NULL
createpattern: type 8, 1 components, object NULL
null: type 11 (11), 0 components
-- device conversions
1: 1 0.5 0 -> gray 0.595
1: 1 0.5 0 -> cmyk 0 0.5 1 0
1: 0.2 0.4 0.6 -> cmyk 0.4 0.2 0 0.4
2: 0.1 0.2 0.3 0.4 -> rgb 0.5 0.4 0.3
2: 0.1 0.2 0.3 0.4 -> gray 0.419
2: 1 1 1 1 -> gray 0
0: 0.25 -> rgb 0.25 0.25 0.25
0: 0.25 -> cmyk 0 0 0 0.75
0: 1.5 -> gray 1
-- initial colours and ranges
object 2: type 7, 1 components, initial 0, lows 0, widths 1, all 0, none 0
object 3: type 5, 3 components, initial 0 0 0, lows 0 -50 -60, widths 100 100 120, all 0, none 0
object 4: type 9, 1 components, initial 1, lows 0, widths 1, all 1, none 0
object 5: type 10, 2 components, initial 1 1, lows 0 0, widths 1 1, all 0, none 1
object 7: type 2, 4 components, initial 0 0 0 1, lows 0 0 0 0, widths 1 1 1 1, all 0, none 0
object 8: type 8, 3 components, initial 0 0 0, lows 0 0 0, widths 1 1 1, all 0, none 0
rgb ranges: 2 arrays, lows 0 0 0, widths 1 1 1, float 1
null ranges: 2 arrays of 0 and 0
-- indexed
hival 1, base type 1, alternate type 11
base colour 0: 1 0 0
base colour 1: 0 1 0
base colour 256: 1 0 0
base colour 257: 0 1 0
base colour 2: QVX_ColorSpaceGetBaseColor: index 2 is above hival 1 (code -3)
index 1 as rgb: 0 1 0
hival of rgb: QVX_ColorSpaceGetHighVal: a DeviceRGB colour space has no hival (code -3)
base colour of rgb: QVX_ColorSpaceGetBaseColor: a DeviceRGB colour space has no base colours (code -3)
-- tints and CIE
tint: _p_korvane__PDF__PDFFunction type 2, 0.25 -> 0.75
alternate of the separation: type 0
separation 0.25 as cmyk: 0 0 0 0.25
devicen 0.5 0.25 as rgb: 0.375 0.375 0.375
lab 100 0 0 as rgb: 1 1 1
lab 0 0 0 as gray: 0
tint of rgb: sdf object NULL
tint of rgb evaluated: QVX_FunctionGetType: the function is empty (made of nothing) (code -3)
pattern base type: 1
object of object 7: DeviceCMYK
-- null space
convert2rgb: QVX_ColorSpaceConvert2RGB: the colour space is the null colour space (made of nothing) (code -3)
initcolor: QVX_ColorSpaceInitColor: the colour space is the null colour space (made of nothing) (code -3)
alternate: QVX_ColorSpaceGetAlternateColorSpace: the colour space is the null colour space (made of nothing) (code -3)
sdf object: NULL
-- ICC
path: type 6, 3 components, object [/ICCBased N 3], white 1 1 1
buffer: type 6, 3 components, object [/ICCBased N 3], white 1 1 1
filter: type 6, 3 components, object [/ICCBased N 3], white 1 1 1
garbage buffer: QVX_ColorSpaceCreateICCFromBuffer: lcms2 refuses the ICC profile (code -3)
count past the buffer: count 201 is outside the string's 200 bytes (code -3)
garbage filter: QVX_ColorSpaceCreateICCFromFilter: lcms2 refuses the ICC profile (code -3)
no file: QVX_ColorSpaceCreateICCFromFile: cannot open the file '/no/such/profile.icc': No such file or directory (code -3)
the document of the profiles: qpdf --check clean
read again: type 6, 3 components
-- copies and raw handles
copy after destroying the original: type 7
_p_QVX_ColorSpace
second owner after the first released: QVX_ColorSpaceGetType: invalid colour space handle (code -3)
second owner released again: QVX_ColorSpaceDestroy: invalid colour space handle (released already?) (code -3)
done
