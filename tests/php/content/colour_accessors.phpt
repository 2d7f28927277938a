--TEST--
colours of graphics states, images' colour spaces, shadings and image pixels of elements: what content reads is the colour-space model's, getters give snapshots, setters reach what is written
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/content_support.inc';
function attempt($label, $f) {
    try { $r = $f(); echo "$label: ", is_string($r) ? $r : var_export($r, true), "\n"; }
    catch (Exception $e) { echo "$label: exception ", $e->getCode(), ' ', $e->getMessage(), "\n"; }
}
function components($c, $n) {
    $out = array();
    for ($i = 0; $i < $n; $i++) $out[] = round(colorpt_get($c, $i), 6);
    return implode(',', $out);
}
function colour($gs, $stroke) {
    $cs = $stroke ? gstate_getstrokecolorspace($gs) : gstate_getfillcolorspace($gs);
    $c = $stroke ? gstate_getstrokecolor($gs) : gstate_getfillcolor($gs);
    $p = $stroke ? gstate_getstrokepattern($gs) : gstate_getfillpattern($gs);
    return 'space ' . colorspace_gettype($cs) . '/' . colorspace_getcomponentnum($cs) . ' colour ' .
        components($c, colorspace_getcomponentnum($cs)) . ' pattern ' . patterncolor_gettype($p);
}
function pixels($filter) {
    $r = new_filterreader($filter);
    $out = '';
    while (($chunk = filterreader_read($r, 4096)) !== '') $out .= $chunk;
    return bin2hex($out);
}

$resources = '/ColorSpace << /ICC [/ICCBased 5 0 R] /Idx [/Indexed /DeviceRGB 1 <ff000000ff00>] /Sep [/Separation /Gold /DeviceCMYK 6 0 R] ' .
    '/Lab [/Lab << /WhitePoint [0.95 1 1.09] /Range [-50 50 -60 60] >>] /UP [/Pattern /DeviceRGB] >> ' .
    '/Pattern << /P0 7 0 R >> /Shading << /Sh 8 0 R >> /XObject << /Im 9 0 R /Mask 10 0 R >>';
$content = "/ICC cs 0.1 0.2 0.3 sc /Idx CS 1 SC 0 0 1 1 re B\n" .
    "/DeviceCMYK cs /Sep CS 0 0 1 1 re B /Lab cs 0 0 1 1 re f\n" .
    "/Pattern cs /P0 scn /UP CS 0.5 0.6 0.7 /P0 SCN 0 0 1 1 re B\n" .
    "0.25 g 1 0 0 RG 0 0 1 1 re B /Sh sh /Im Do /Mask Do\n" .
    "BI /W 2 /H 1 /CS /Idx /BPC 8 ID \x01\x00 EI BI /W 1 /H 1 /CS /G /BPC 8 ID \x80 EI\n";
$more = array(
    5 => array('<< /N 3 /Alternate /DeviceRGB >>', ''),
    6 => '<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 0.2 0.8 0] /N 1 >>',
    7 => array('<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 2 2] /XStep 2 /YStep 2 /Resources << >> >>', '0 0 1 1 re f'),
    8 => '<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 0] /Function << /FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [1 1 1] /N 1 >> >>',
    9 => array('<< /Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace [/Indexed /DeviceGray 1 <00ff>] /BitsPerComponent 8 >>', "\x01\x00"),
    10 => array('<< /Type /XObject /Subtype /Image /Width 8 /Height 1 /ImageMask true >>', "\xf0"),
);
$doc = content_doc($content, $resources, $more);
$page = pdfdoc_getpage($doc, 1);
$reader = new_elementreader();
elementreader_begin($reader, $page);
$elements = array();
while (($e = elementreader_next($reader)) !== null) $elements[] = $e;

echo "-- colours as read\n";
foreach ($elements as $e) {
    $type = element_gettype($e);
    if ($type != Element_e_path) continue;
    $gs = element_getgstate($e);
    echo 'stroke ', colour($gs, true), '; fill ', colour($gs, false), "\n";
}
echo "-- images' colour spaces, shadings\n";
foreach ($elements as $e) {
    $type = element_gettype($e);
    if ($type == Element_e_image || $type == Element_e_inline_image) {
        $cs = element_getimagecolorspace($e);
        echo "image $type: space ", colorspace_gettype($cs), '/', colorspace_getcomponentnum($cs), ' components ',
            element_getcomponentnum($e), ' pixels ', pixels(new_image2rgb($e)), ' rgba ', pixels(new_image2rgba($e)), "\n";
    } elseif ($type == Element_e_shading) {
        $sh = element_getshading($e);
        echo 'shading: type ', shading_gettype($sh), ' colour at 0.5 ', components(shading_getcolor($sh, 0.5), 3), "\n";
    }
}
$path = $elements[0];
attempt('the image colour space of a path', function () use ($path) { return element_getimagecolorspace($path); });
attempt('the shading of a path', function () use ($path) { return element_getshading($path); });
attempt('the pixels of a path', function () use ($path) { return new_image2rgb($path); });
$xobject = null;
foreach ($elements as $e) if (element_gettype($e) == Element_e_image && $xobject === null) $xobject = $e;
echo 'the same pixels as of its object: ', var_export(pixels(new_image2rgb($xobject)) === pixels(new_image2rgb(element_getxobject($xobject))), true),
    ', premultiplied ', pixels(new_image2rgba($xobject, true)), "\n";

echo "-- getters give snapshots\n";
$gs = element_getgstate($path);
$one = gstate_getfillcolor($gs);
$two = gstate_getfillcolor($gs);
colorpt_set($one, 0, 0.9);
echo components($one, 3), ' / ', components($two, 3), ' / ', components(gstate_getfillcolor($gs), 3), "\n";
$cs = gstate_getfillcolorspace($gs);
unset($cs);
echo colour($gs, false), "\n";

echo "-- setters\n";
$b = new_elementbuilder();
$rect = elementbuilder_createrect($b, 0, 0, 10, 10);
$rgs = element_getgstate($rect);
gstate_setfillcolorspace($rgs, colorspace_createdevicergb());
echo 'a device space: ', colour($rgs, false), "\n";
gstate_setfillcolor($rgs, new_colorpt(0.5, 0.25, 1.0, 0.75));
echo 'a colour: ', colour($rgs, false), "\n";
gstate_setstrokecolorspace($rgs, gstate_getstrokecolorspace(element_getgstate($path)));
gstate_setstrokecolor($rgs, new_colorpt(1.0));
echo 'a space read from the page: ', colour($rgs, true), "\n";
$pattern = new_patterncolor(sdfdoc_getobj(pdfdoc_getsdfdoc($doc), 7));
$other = elementbuilder_createrect($b, 20, 20, 5, 5);
$ogs = element_getgstate($other);
gstate_setfillcolor($ogs, $pattern);
echo 'a pattern: ', colour($ogs, false), "\n";
var_dump(patterncolor_gettype($pattern));
$third = elementbuilder_createrect($b, 30, 30, 5, 5);
$tgs = element_getgstate($third);
gstate_setfillcolorspace($tgs, gstate_getstrokecolorspace(element_getgstate($elements[3])));
gstate_setfillcolor($tgs, $pattern, new_colorpt(0.1, 0.2, 0.3));
echo 'a pattern with a colour: ', colour($tgs, false), "\n";
attempt('a colour not finite', function () use ($rgs) { gstate_setfillcolor($rgs, new_colorpt(NAN, 0.0, 0.0)); });
attempt('the null colour space', function () use ($rgs) { gstate_setfillcolorspace($rgs, new_colorspace()); });
attempt('the null pattern colour', function () use ($rgs) { gstate_setfillcolor($rgs, new_patterncolor()); });
// What was set is what is written.
$target = content_doc('', $resources, $more);
$tp = pdfdoc_getpage($target, 1);
$w = new_elementwriter();
elementwriter_begin($w, $tp, ElementWriter_e_replacement, true, false);
foreach (array($rect, $other, $third) as $e) elementwriter_writeelement($w, $e);
elementwriter_end($w);
echo 'written: ', str_replace("\n", ' ', trim(content_page_data($tp))), "\n";
elementreader_begin($reader, $tp);
while (($e = elementreader_next($reader)) !== null) {
    $g = element_getgstate($e);
    echo 'read back: stroke ', colour($g, true), '; fill ', colour($g, false), "\n";
}
echo "done\n";
?>
--EXPECT--
-- colours as read
stroke space 7/1 colour 1 pattern 3; fill space 6/3 colour 0.1,0.2,0.3 pattern 3
stroke space 9/1 colour 1 pattern 3; fill space 2/4 colour 0,0,0,1 pattern 3
stroke space 9/1 colour 1 pattern 3; fill space 5/3 colour 0,0,0 pattern 3
stroke space 8/3 colour 0.5,0.6,0.7 pattern 1; fill space 8/1 colour 0 pattern 1
stroke space 1/3 colour 1,0,0 pattern 3; fill space 0/1 colour 0.25 pattern 3
-- images' colour spaces, shadings
shading: type 1 colour at 0.5 0.5,0.5,0.5
image 6: space 7/1 components 1 pixels ffffff000000 rgba ffffffff000000ff
image 6: space 11/0 components 1 pixels ffffffffffffffffffffffff000000000000000000000000 rgba 00000000000000000000000000000000000000ff000000ff000000ff000000ff
image 7: space 7/1 components 1 pixels 00ff00ff0000 rgba 00ff00ffff0000ff
image 7: space 0/1 components 1 pixels 808080 rgba 808080ff
the image colour space of a path: exception -3 QVX_ElementGetImageColorSpace: a path element has no image colour space
the shading of a path: exception -3 QVX_ElementGetShading: a path element has no shading
the pixels of a path: exception -3 QVX_FilterCreateImage2RGBFromElement: a path element has no pixels
the same pixels as of its object: true, premultiplied ffffffff000000ff
-- getters give snapshots
0.9,0.2,0.3 / 0.1,0.2,0.3 / 0.1,0.2,0.3
space 6/3 colour 0.1,0.2,0.3 pattern 3
-- setters
a device space: space 1/3 colour 0,0,0 pattern 3
a colour: space 1/3 colour 0.5,0.25,1 pattern 3
a space read from the page: space 7/1 colour 1 pattern 3
a pattern: space 8/1 colour 0 pattern 1
int(1)
a pattern with a colour: space 8/3 colour 0.1,0.2,0.3 pattern 1
a colour not finite: exception -3 QVX_GStateSetFillColorWithColorPt: colour component nan is not a finite number
the null colour space: exception -3 QVX_GStateSetFillColorSpace: the null colour space is no colour space of content
the null pattern colour: exception -3 QVX_GStateSetFillColorWithPattern: the null pattern colour is no pattern content can paint with
written: /CS0 CS 1 SCN 0.5 0.25 1 rg 0 0 10 10 re f 0 G /Pattern cs /P1 scn 20 20 5 5 re f /CS1 cs 0.1 0.2 0.3 /P1 scn 30 30 5 5 re f
read back: stroke space 7/1 colour 1 pattern 3; fill space 1/3 colour 0.5,0.25,1 pattern 3
read back: stroke space 0/1 colour 0 pattern 3; fill space 8/1 colour 0 pattern 1
read back: stroke space 0/1 colour 0 pattern 3; fill space 8/3 colour 0.1,0.2,0.3 pattern 1
done
