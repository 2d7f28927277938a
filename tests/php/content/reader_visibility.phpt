--TEST--
Reading through an optional-content context: the visibility of each painted element of a page (groups, a membership dictionary, nested optional content, forms and an image with /OC, property lists that are no optional content) in the default configuration's context, an alternate one's, one set by script, each draw mode, without non-optional drawing, and without a context
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/content_support.inc';
// Groups G1 (5), G2 (6), G3 (7): the default configuration turns G2 off,
// the alternate one turns G1 off. M1 (8) is shown when G2 and G3 both are;
// X (9) is a property list of no group. Each path is a square whose size
// names its row.
$content = "0 0 1 1 re f\n" .
    "/OC /G1 BDC 0 0 2 2 re f EMC\n" .
    "/OC /G2 BDC 0 0 3 3 re f EMC\n" .
    "/OC /G1 BDC /OC /G3 BDC 0 0 4 4 re f EMC EMC\n" .
    "/OC /M1 BDC 0 0 5 5 re f EMC\n" .
    "/OC /X BDC 0 0 6 6 re f EMC\n" .
    "/Span << /MCID 0 >> BDC 0 0 7 7 re f EMC\n" .
    "/Fm Do /Fh Do\n" .
    "/OC /G2 BDC /Fm Do EMC\n" .
    "/Im Do\n";
$doc = content_doc($content,
    '/Properties << /G1 5 0 R /G2 6 0 R /G3 7 0 R /M1 8 0 R /X 9 0 R >> /XObject << /Fm 10 0 R /Fh 11 0 R /Im 12 0 R >>',
    array(
        1 => '<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [5 0 R 6 0 R 7 0 R] /D << /OFF [6 0 R] >> ' .
            '/Configs [<< /Name (Alternate) /OFF [5 0 R] >>] >> >>',
        5 => '<< /Type /OCG /Name (G1) >>',
        6 => '<< /Type /OCG /Name (G2) >>',
        7 => '<< /Type /OCG /Name (G3) >>',
        8 => '<< /Type /OCMD /OCGs [6 0 R 7 0 R] /P /AllOn >>',
        9 => '<< /Foo 1 >>',
        10 => array('<< /Type /XObject /Subtype /Form /BBox [0 0 20 20] /OC 5 0 R >>', '0 0 8 8 re f'),
        11 => array('<< /Type /XObject /Subtype /Form /BBox [0 0 20 20] >>', '/OC /G2 BDC 0 0 9 9 re f EMC 0 0 10 10 re f'),
        12 => array('<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 ' .
            '/OC 7 0 R >>', "\x80"),
    ));
$rows = array(1 => 'outside optional content', 2 => 'in G1', 3 => 'in G2', 4 => 'in G1, then G3',
    5 => 'in M1 (G2 and G3)', 6 => 'in a list of no group', 7 => 'in /Span marked content',
    8 => 'its path', 9 => 'its path in G2', 10 => 'its path outside');
$groups = pdfdoc_getocgs($doc);
$g = array();
foreach (array(0, 1, 2) as $i) $g[$i + 1] = new_group(obj_getat($groups, $i));
$configs = obj_findobj(obj_findobj(pdfdoc_getroot($doc), "OCProperties"), "Configs");

$contexts = array();
$contexts['default'] = new_context(pdfdoc_getocgconfig($doc));
$contexts['alt'] = new_context(new_config(obj_getat($configs, 0)));
$contexts['script'] = new_context(pdfdoc_getocgconfig($doc));
context_setstate($contexts['script'], $g[2], true);
group_setcurrentstate($g[3], $contexts['script'], false);
foreach (array('all' => Context_e_AllOC, 'none' => Context_e_NoOC, 'mode 7' => 7) as $name => $mode) {
    $contexts[$name] = new_context(pdfdoc_getocgconfig($doc));
    context_setocdrawmode($contexts[$name], $mode);
}
$contexts['no non-OC'] = new_context(pdfdoc_getocgconfig($doc));
context_setnonocdrawing($contexts['no non-OC'], false);
$contexts['null'] = null;

// Each painted element, forms entered: what it is, and whether it shows.
// The forms in the order drawn; the third stands in G2's sequence, so its
// path needs G1 and G2.
function painted($reader, &$forms) {
    global $rows;
    $names = array('form /OC G1', 'form of no /OC', 'form /OC G1 in G2');
    $out = array();
    while (($e = elementreader_next($reader)) !== null) {
        $type = element_gettype($e);
        if ($type == Element_e_path) {
            $p = pathdata_getpoints(element_getpathdata($e));
            $out[] = array(($forms ? '  ' : '') . $rows[intval($p[2])], element_isocvisible($e));
        } elseif ($type == Element_e_image) {
            $out[] = array('image /OC G3', element_isocvisible($e));
        } elseif ($type == Element_e_form) {
            $out[] = array($names[$forms++], element_isocvisible($e));
            elementreader_formbegin($reader);
            foreach (painted($reader, $forms) as $row) $out[] = $row;
            elementreader_end($reader);
        }
    }
    return $out;
}

$columns = array();
$reader = new_elementreader();
$page = pdfdoc_getpage($doc, 1);
foreach ($contexts as $name => $context) {
    elementreader_begin($reader, $page, $context);
    $forms = 0;
    $columns[$name] = painted($reader, $forms);
}
$line = sprintf("%-38s", 'element');
foreach (array_keys($contexts) as $name) $line .= sprintf("%-10s", $name);
echo rtrim($line), "\n";
foreach ($columns['default'] as $i => $row) {
    $line = sprintf("%-38s", $row[0]);
    foreach ($columns as $name => $column) $line .= sprintf("%-10s", $column[$i][1] ? 'shown' : 'hidden');
    echo rtrim($line), "\n";
}
--EXPECT--
element                               default   alt       script    all       none      mode 7    no non-OC null
outside optional content              shown     shown     shown     shown     shown     shown     hidden    shown
in G1                                 shown     hidden    shown     shown     hidden    shown     shown     shown
in G2                                 hidden    shown     shown     shown     hidden    hidden    hidden    shown
in G1, then G3                        shown     hidden    hidden    shown     hidden    shown     shown     shown
in M1 (G2 and G3)                     hidden    shown     hidden    shown     hidden    hidden    hidden    shown
in a list of no group                 shown     shown     shown     shown     shown     shown     hidden    shown
in /Span marked content               shown     shown     shown     shown     shown     shown     hidden    shown
form /OC G1                           shown     hidden    shown     shown     hidden    shown     shown     shown
  its path                            shown     hidden    shown     shown     hidden    shown     shown     shown
form of no /OC                        shown     shown     shown     shown     shown     shown     hidden    shown
  its path in G2                      hidden    shown     shown     shown     hidden    hidden    hidden    shown
  its path outside                    shown     shown     shown     shown     shown     shown     hidden    shown
form /OC G1 in G2                     hidden    hidden    shown     shown     hidden    hidden    hidden    shown
  its path                            hidden    hidden    shown     shown     hidden    hidden    hidden    shown
image /OC G3                          shown     shown     hidden    shown     hidden    shown     shown     shown
