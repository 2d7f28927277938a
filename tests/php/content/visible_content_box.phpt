--TEST--
a page's visible content box: the union of what its content paints (forms entered), within the crop box; the crop box when nothing paints there
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/content_support.inc';
function box($r) {
    return implode(' ', array(round(rect_getx1($r), 4) + 0, round(rect_gety1($r), 4) + 0, round(rect_getx2($r), 4) + 0, round(rect_gety2($r), 4) + 0));
}
$resources = '/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Courier >> >> ' .
    '/XObject << /Fm 5 0 R /Im 6 0 R >> /Shading << /Sh 7 0 R /Boxed 8 0 R >>';
$more = array(
    5 => array('<< /Type /XObject /Subtype /Form /BBox [0 0 100 100] /Matrix [1 0 0 1 300 300] >>', '10 10 20 20 re f'),
    6 => array('<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 >>', "\x80"),
    7 => '<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 0] /Function << /FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [1 1 1] /N 1 >> >>',
    8 => '<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 0] /BBox [5 5 6 6] /Function << /FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [1 1 1] /N 1 >> >>',
);
$cases = array(
    'no content' => '',
    'a filled path' => '100 200 50 25 re f',
    'a stroked curve, its controls counted' => '10 10 m 20 80 30 80 40 10 c S',
    'two paths' => '100 200 50 25 re f 400 500 m 410 520 l S',
    'a path that only clips, and one filled' => '0 0 612 792 re W n 50 60 10 10 re f',
    'a run of text' => 'BT /F1 10 Tf 100 100 Td (Hello) Tj ET',
    'invisible text' => 'BT /F1 10 Tf 3 Tr 100 100 Td (Hello) Tj ET 1 1 1 1 re f',
    'a form, entered' => '/Fm Do',
    'an image, scaled' => 'q 50 0 0 40 70 80 cm /Im Do Q',
    'a shading with a box' => '/Boxed sh',
    'a shading without one paints the clip' => '10 10 5 5 re f /Sh sh',
    'partly outside the crop box' => '-50 -50 100 100 re f',
    'all outside the crop box' => '700 800 10 10 re f',
    'an inline image' => 'q 10 0 0 10 500 500 cm BI /W 1 /H 1 /CS /G /BPC 8 ID ' . "\x80" . ' EI Q',
);
foreach ($cases as $label => $content) {
    $doc = content_doc($content, $resources, $more);
    echo "$label: ", box(page_getvisiblecontentbox(pdfdoc_getpage($doc, 1))), "\n";
}
// Within the crop box, not the media box.
$doc = content_doc('0 0 612 792 re f', $resources, $more);
$page = pdfdoc_getpage($doc, 1);
page_setcropbox($page, new_rect(100.0, 100.0, 300.0, 400.0));
echo 'a crop box set: ', box(page_getvisiblecontentbox($page)), ' (crop ', box(page_getcropbox($page)), ")\n";
page_setcropbox($page, new_rect(300.0, 400.0, 100.0, 100.0));
echo 'a crop box given reversed: ', box(page_getvisiblecontentbox($page)), "\n";
// Content written onto the page is measured too.
$doc = content_doc('10 10 5 5 re f', $resources, $more);
$page = pdfdoc_getpage($doc, 1);
$w = new_elementwriter();
elementwriter_begin($w, $page);
$b = new_elementbuilder();
elementwriter_writeelement($w, elementbuilder_createellipse($b, 200, 200, 30, 20));
elementwriter_end($w);
echo 'after an overlay: ', box(page_getvisiblecontentbox($page)), "\n";
?>
--EXPECT--
no content: 0 0 612 792
a filled path: 100 200 150 225
a stroked curve, its controls counted: 10 10 40 80
two paths: 100 200 410 520
a path that only clips, and one filled: 50 60 60 70
a run of text: 100 98.18 130 106.03
invisible text: 1 1 2 2
a form, entered: 310 310 330 330
an image, scaled: 70 80 120 120
a shading with a box: 5 5 6 6
a shading without one paints the clip: 0 0 612 792
partly outside the crop box: 0 0 50 50
all outside the crop box: 0 0 612 792
an inline image: 500 500 510 510
a crop box set: 100 100 300 400 (crop 100 100 300 400)
a crop box given reversed: 100 100 300 400
after an overlay: 10 10 230 220
