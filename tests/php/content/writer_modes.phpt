--TEST--
content writer: the three modes read back in order, names beside those a page has, elements of another document written and read back, what is imported once
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/content_support.inc';
// A line per element, with the colours paths and runs are drawn in.
function lines($page) {
    $reader = new_elementreader();
    elementreader_begin($reader, $page);
    $out = array();
    $depth = 0;
    while (true) {
        $e = elementreader_next($reader);
        if ($e === null) {
            if ($depth == 0) break;
            elementreader_end($reader);
            $depth--;
            continue;
        }
        $line = str_repeat('  ', $depth) . content_describe($e);
        $type = element_gettype($e);
        if ($type == Element_e_path || $type == Element_e_text) {
            $gs = element_getgstate($e);
            $cs = gstate_getfillcolorspace($gs);
            $c = gstate_getfillcolor($gs);
            $n = colorspace_getcomponentnum($cs);
            $values = array();
            for ($i = 0; $i < $n; $i++) $values[] = round(colorpt_get($c, $i), 6);
            $line .= ' fill ' . colorspace_gettype($cs) . ':' . implode(',', $values) .
                ' pattern ' . patterncolor_gettype(gstate_getfillpattern($gs)) . ' alpha ' . gstate_getfillopacity($gs) .
                ' mask ' . (gstate_getsoftmask($gs) === null ? 'none' : 'set');
        }
        $out[] = $line;
        if ($type == Element_e_form && $depth < 4) {
            elementreader_formbegin($reader);
            $depth++;
        }
    }
    return $out;
}

echo "-- the three modes, read back in order\n";
$b = new_elementbuilder();
$new = elementbuilder_createrect($b, 20, 20, 5, 5);
$cases = array(
    'underlay' => array(ElementWriter_e_underlay, true),
    'overlay' => array(ElementWriter_e_overlay, true),
    'overlay, the old content unwrapped' => array(ElementWriter_e_overlay, false),
    'replacement' => array(ElementWriter_e_replacement, true),
);
foreach ($cases as $label => $case) {
    // The old content leaves its CTM changed: wrapped in q ... Q, it does not reach what comes after.
    $doc = content_doc('1 0 0 1 3 3 cm 0 0 10 10 re f');
    $page = pdfdoc_getpage($doc, 1);
    $w = new_elementwriter();
    elementwriter_begin($w, $page, $case[0], $case[1]);
    elementwriter_writeelement($w, $new);
    elementwriter_end($w);
    echo "$label:\n  ", implode("\n  ", content_page_lines($page)), "\n";
}

echo "-- names beside those the page has\n";
$image = array('<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 >>', "\x80");
$doc = content_doc('BT /F0 10 Tf (a) Tj ET /Im0 Do',
    '/Font << /F0 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> /XObject << /Im0 5 0 R >>',
    array(5 => $image, 6 => $image, 7 => '<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>',
          8 => array('<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /Font << /F9 7 0 R >> /XObject << /X 6 0 R >> >> >>',
                     'BT /F9 5 Tf (b) Tj ET /X Do')));
$page = pdfdoc_getpage($doc, 1);
$reader = new_elementreader();
// The form's content uses another font and image: written onto the page, they take the lowest free names.
elementreader_begin($reader, $page);
$form = elementbuilder_createform($b, sdfdoc_getobj(pdfdoc_getsdfdoc($doc), 8));
$w = new_elementwriter();
elementwriter_begin($w, $page, ElementWriter_e_overlay, false, false);
while (($e = elementreader_next($reader)) !== null) elementwriter_writeelement($w, $e);
$inner = new_elementreader();
elementreader_begin($inner, sdfdoc_getobj(pdfdoc_getsdfdoc($doc), 8));
while (($e = elementreader_next($inner)) !== null) elementwriter_writeelement($w, $e);
elementwriter_writeelement($w, $form);
elementwriter_end($w);
echo 'fonts: ', implode(' ', content_resource_names($page, 'Font')), "\n";
echo 'xobjects: ', implode(' ', content_resource_names($page, 'XObject')), "\n";
$parts = explode(' | ', content_page_data($page));
echo 'written: ', str_replace("\n", ' ', trim(end($parts))), "\n";

echo "-- elements of another document\n";
$source = content_doc(
    "q 2 0 0 2 0 0 cm /CS0 cs 0.2 0.4 0.6 sc 0 0 5 5 re f Q /Pattern cs /P0 scn 1 1 3 3 re f " .
    "/GS0 gs 0.5 g 2 2 2 2 re f /Tag /Props BDC BT /F0 12 Tf 1 0 0 RG 10 10 Td (AB) Tj ET EMC /Im0 Do /Fm0 Do",
    '/ColorSpace << /CS0 [/ICCBased 5 0 R] >> /Pattern << /P0 6 0 R >> /ExtGState << /GS0 << /ca 0.5 /SMask << /S /Luminosity /G 7 0 R >> >> >> ' .
    '/Font << /F0 << /Type /Font /Subtype /TrueType /BaseFont /Arial /FirstChar 65 /LastChar 66 /Widths [600 700] >> >> ' .
    '/XObject << /Im0 8 0 R /Fm0 7 0 R >> /Properties << /Props << /MCID 4 >> >>',
    array(5 => array('<< /N 3 /Alternate /DeviceRGB >>', ''),
          6 => array('<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 2 2] /XStep 2 /YStep 2 /Resources << >> >>', '0 0 1 1 re f'),
          7 => array('<< /Type /XObject /Subtype /Form /BBox [0 0 4 4] /Resources << /XObject << /Im 8 0 R >> >> >>', '1 0 0 rg 0 0 4 4 re f /Im Do'),
          8 => array('<< /Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8 >>', "\xff\x00\x00\x00\xff\x00")));
$from = pdfdoc_getpage($source, 1);
$target = content_doc('');
pdfdoc_pagepushback($target, pdfdoc_pagecreate($target));
content_copy_elements($from, pdfdoc_getpage($target, 1), ElementWriter_e_replacement);
$bytes = pdfdoc_save($target, SDFDoc_e_remove_unused);
$reopened = new_pdfdoc($bytes, strlen($bytes));
$before = lines($from);
$after = lines(pdfdoc_getpage($reopened, 1));
echo implode("\n", $before), "\n";
var_dump($before === $after);
// One image object in the target for every use of it by one writer, in one writing or the next
// (the writer before this one imported it once more).
$w = new_elementwriter();
$reader = new_elementreader();
foreach (array(1, 2) as $n) {
    elementreader_begin($reader, $from);
    elementwriter_begin($w, pdfdoc_getpage($target, $n), ElementWriter_e_overlay);
    while (($e = elementreader_next($reader)) !== null)
        if (element_gettype($e) == Element_e_image) { elementwriter_writeelement($w, $e); elementwriter_writeelement($w, $e); }
    elementwriter_end($w);
}
$numbers = array();
foreach (array(1, 2) as $n) {
    $xobjects = obj_findobj(obj_findobj(page_getsdfobj(pdfdoc_getpage($target, $n)), 'Resources'), 'XObject');
    for ($it = obj_getdictiterator($xobjects); dictiterator_hasnext($it); dictiterator_next($it)) {
        $value = dictiterator_value($it);
        if (obj_getname(obj_findobj($value, 'Subtype')) == 'Image') $numbers[] = obj_getname(dictiterator_key($it)) . '=' . obj_getobjnum($value);
    }
}
echo implode(' ', $numbers), "\n";
echo "done\n";
?>
--EXPECT--
-- the three modes, read back in order
underlay:
  10 [1 0 0 1 0 0]
  1 [1 0 0 1 0 0] ops 5 pts 20,20,5,5 F
  11 [1 0 0 1 0 0]
  1 [1 0 0 1 3 3] ops 5 pts 0,0,10,10 F
overlay:
  10 [1 0 0 1 0 0]
  1 [1 0 0 1 3 3] ops 5 pts 0,0,10,10 F
  11 [1 0 0 1 0 0]
  1 [1 0 0 1 0 0] ops 5 pts 20,20,5,5 F
overlay, the old content unwrapped:
  1 [1 0 0 1 3 3] ops 5 pts 0,0,10,10 F
  1 [1 0 0 1 3 3] ops 5 pts 20,20,5,5 F
replacement:
  1 [1 0 0 1 0 0] ops 5 pts 20,20,5,5 F
-- names beside those the page has
fonts: F0 F1
xobjects: Fm0 Im0 Im1
written: BT /F0 10 Tf (a) Tj ET /Im0 Do BT /F1 5 Tf (b) Tj ET /Im1 Do /Fm0 Do
-- elements of another document
10 [1 0 0 1 0 0]
1 [2 0 0 2 0 0] ops 5 pts 0,0,5,5 F fill 6:0.2,0.4,0.6 pattern 3 alpha 1 mask none
11 [1 0 0 1 0 0]
1 [1 0 0 1 0 0] ops 5 pts 1,1,3,3 F fill 8:0 pattern 1 alpha 1 mask none
1 [1 0 0 1 0 0] ops 5 pts 2,2,2,2 F fill 0:0.5 pattern 3 alpha 0.5 mask set
12 [1 0 0 1 0 0] /Tag mcid 4
2 [1 0 0 1 0 0]
4 [1 0 0 1 0 0] offset 10,10
3 [1 0 0 1 0 0] "AB" tm [1 0 0 1 10 10] adj 0 len 15.6 fill 0:0.5 pattern 3 alpha 0.5 mask set
5 [1 0 0 1 0 0]
13 [1 0 0 1 0 0]
6 [1 0 0 1 0 0] 2x1 bpc 8 comps 3 size 6
9 [1 0 0 1 0 0]
  1 [1 0 0 1 0 0] ops 5 pts 0,0,4,4 F fill 1:1,0,0 pattern 3 alpha 0.5 mask set
  6 [1 0 0 1 0 0] 2x1 bpc 8 comps 3 size 6
bool(true)
Im0=9 Im1=14 Im0=14
done
