--TEST--
The parent structure element of page content: marked content on two pages and in forms (one with /StructParents of its own, one read as its caller's content), named and inline property lists, nesting, MCIDs that name nothing or are no MCIDs, and elements of an ended reading
--FILE--
<?php
// Objects by number; a body given as array(dict, data) is a stream.
function tagged_pdf($objects) {
    $out = "%PDF-1.7\n";
    $offsets = array();
    ksort($objects);
    foreach ($objects as $n => $body) {
        $offsets[$n] = strlen($out);
        if (is_array($body))
            $body = substr($body[0], 0, -2) . ' /Length ' . strlen($body[1]) . " >>\nstream\n" . $body[1] . "\nendstream";
        $out .= "$n 0 obj\n$body\nendobj\n";
    }
    $size = max(array_keys($objects)) + 1;
    $xref = strlen($out);
    $out .= "xref\n0 $size\n0000000000 65535 f \n";
    for ($n = 1; $n < $size; $n++)
        $out .= isset($offsets[$n]) ? sprintf("%010d 00000 n \n", $offsets[$n]) : "0000000000 65535 f \n";
    return $out . "trailer\n<< /Size $size /Root 1 0 R >>\nstartxref\n$xref\n%%EOF\n";
}
// Page 1 (/StructParents 0): MCID 0 (P), 1 through the named list /Pr
// (Span), 2 (Figure) around the form /Fm; MCIDs 1.5, 2^31, -1 and 9,
// and 1.5 and 3000000000 through named lists.
// Page 2 (/StructParents 1): MCID 0 (H1) around an artifact. The form /Fm
// (/StructParents 2) holds its MCID 0 (Quote); /Fn has no /StructParents,
// so its MCID 1 is page 1's.
$page1 = "/P << /MCID 0 >> BDC 0 0 1 1 re f EMC\n" .
    "/Span /Pr BDC 0 0 2 2 re f EMC\n" .
    "/Fm Do\n" .
    "/Figure << /MCID 2 >> BDC /Fm Do EMC\n" .
    "/Fn Do\n" .
    "/P << /MCID 1.5 >> BDC EMC /P << /MCID 2147483648 >> BDC EMC /P << /MCID -1 >> BDC EMC /P << /MCID 9 >> BDC EMC\n" .
    "/P /Ph BDC EMC /P /Pb BDC EMC\n";
$bytes = tagged_pdf(array(
    1 => '<< /Type /Catalog /Pages 2 0 R /StructTreeRoot 20 0 R /MarkInfo << /Marked true >> >>',
    2 => '<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>',
    3 => '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /StructParents 0 /Contents 5 0 R ' .
        '/Resources << /XObject << /Fm 7 0 R /Fn 8 0 R >> /Properties << /Pr << /MCID 1 >> /Ph << /MCID 1.5 >> /Pb << /MCID 3000000000 >> >> >> >>',
    4 => '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /StructParents 1 /Contents 6 0 R >>',
    5 => array('<< >>', $page1),
    6 => array('<< >>', '/H1 << /MCID 0 >> BDC /Artifact BMC 0 0 3 3 re f EMC EMC'),
    7 => array('<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /StructParents 2 >>',
        '/Quote << /MCID 0 >> BDC 0 0 4 4 re f EMC 0 0 5 5 re f'),
    8 => array('<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] >>', '/P << /MCID 1 >> BDC 0 0 6 6 re f EMC'),
    11 => '<< /Type /StructElem /S /P /P 20 0 R /Pg 3 0 R /K 0 >>',
    12 => '<< /Type /StructElem /S /Span /P 20 0 R /Pg 3 0 R /K 1 >>',
    13 => '<< /Type /StructElem /S /Figure /P 20 0 R /Pg 3 0 R /K 2 >>',
    14 => '<< /Type /StructElem /S /H1 /P 20 0 R /Pg 4 0 R /K 0 >>',
    15 => '<< /Type /StructElem /S /Quote /P 20 0 R /Pg 3 0 R /K << /Type /MCR /MCID 0 /Stm 7 0 R >> >>',
    20 => '<< /Type /StructTreeRoot /K [11 0 R 12 0 R 13 0 R 14 0 R 15 0 R] /ParentTree 21 0 R >>',
    21 => '<< /Nums [0 [11 0 R 12 0 R 13 0 R] 1 [14 0 R] 2 [15 0 R]] >>',
));
$doc = new_pdfdoc($bytes, strlen($bytes));

function parent_of($e) {
    $parent = element_getparentstructelement($e);
    return selement_isvalid($parent) ? selement_gettype($parent) . ' (' . obj_getobjnum(selement_getsdfobj($parent)) . ')'
                                     : 'none';
}
function walk($reader, $indent) {
    while (($e = elementreader_next($reader)) !== null) {
        $type = element_gettype($e);
        if ($type == Element_e_marked_content_end) continue;
        $what = $type == Element_e_path ? 'path' : ($type == Element_e_form ? 'form' : '/' . obj_getname(element_getmctag($e)));
        printf("%s%-10s mcid %-3d %s\n", $indent, $what, element_getstructmcid($e), parent_of($e));
        if ($type == Element_e_form) {
            elementreader_formbegin($reader);
            walk($reader, $indent . '  ');
            elementreader_end($reader);
        }
    }
}
$reader = new_elementreader();
foreach (array(1, 2) as $n) {
    echo "page $n\n";
    elementreader_begin($reader, pdfdoc_getpage($doc, $n));
    walk($reader, '  ');
}

// The result is an owning resource of its own; an element of an ended
// reading is a core error.
elementreader_begin($reader, pdfdoc_getpage($doc, 2));
$e = elementreader_next($reader);
$parent = element_getparentstructelement($e);
echo get_resource_type($parent), ' ', swig_VelmoraPHP_get_newobject($parent), "\n";
elementreader_end($reader);
try { element_getparentstructelement($e); }
catch (Exception $x) { echo $x->getMessage(), ' (', $x->getCode(), ")\n"; }
echo selement_gettype($parent), "\n";
--EXPECT--
page 1
  /P         mcid 0   P (11)
  path       mcid 0   P (11)
  /Span      mcid 1   Span (12)
  path       mcid 1   Span (12)
  form       mcid -1  none
    /Quote     mcid 0   Quote (15)
    path       mcid 0   Quote (15)
    path       mcid -1  none
  /Figure    mcid 2   Figure (13)
  form       mcid 2   Figure (13)
    /Quote     mcid 0   Quote (15)
    path       mcid 0   Quote (15)
    path       mcid 2   Figure (13)
  form       mcid -1  none
    /P         mcid 1   Span (12)
    path       mcid 1   Span (12)
  /P         mcid -1  none
  /P         mcid -1  none
  /P         mcid -1  none
  /P         mcid 9   none
  /P         mcid -1  none
  /P         mcid -1  none
page 2
  /H1        mcid 0   H1 (14)
  /Artifact  mcid 0   H1 (14)
  path       mcid 0   H1 (14)
_p_korvane__PDF__Struct__SElement 1
QVX_ElementGetParentStructElement: invalid element handle (its reading ended, or it was released) (-3)
H1
