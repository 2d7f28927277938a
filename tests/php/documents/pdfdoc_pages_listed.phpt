--TEST--
PDF documents whose page tree lists a page twice or holds page dictionaries in /Kids: every listing is a page with a view of its own; the first change or save writes the tree back with one indirect page object and one parent per page
--FILE--
<?php
// A file of these object bodies (object 1 the catalog) with its cross-reference table.
function make_pdf($bodies) {
    $out = "%PDF-1.4\n";
    $offsets = array();
    foreach ($bodies as $i => $body) {
        $offsets[] = strlen($out);
        $out .= ($i + 1) . " 0 obj\n$body\nendobj\n";
    }
    $xref = strlen($out);
    $out .= "xref\n0 " . (count($bodies) + 1) . "\n0000000000 65535 f \n";
    foreach ($offsets as $offset) $out .= sprintf("%010d 00000 n \n", $offset);
    return $out . "trailer\n<< /Size " . (count($bodies) + 1) . " /Root 1 0 R >>\nstartxref\n$xref\n%%EOF\n";
}
function widths($doc) {
    $w = array();
    for ($i = 1; $i <= pdfdoc_getpagecount($doc); $i++) $w[] = rect_getx2(page_getmediabox(pdfdoc_getpage($doc, $i)));
    return implode(' ', $w);
}
// Per page: whether its dictionary is an indirect object, and how often the
// /Kids of its /Parent lists it.
function parents($doc) {
    $out = array();
    for ($i = 1; $i <= pdfdoc_getpagecount($doc); $i++) {
        $page = page_getsdfobj(pdfdoc_getpage($doc, $i));
        $parent = obj_findobj($page, 'Parent');
        $listed = 0;
        if ($parent) {
            $kids = obj_findobj($parent, 'Kids');
            for ($k = 0; $k < obj_size($kids); $k++)
                if (obj_isequal(obj_getat($kids, $k), $page)) $listed++;
        }
        $out[] = (obj_isindirect($page) ? 'i' : 'd') . $listed;
    }
    return implode(' ', $out);
}
$catalog = '<< /Type /Catalog /Pages 2 0 R >>';
$trees = array(
    'page twice' => array($catalog, '<< /Type /Pages /Kids [3 0 R 4 0 R 3 0 R] /Count 3 >>',
        '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 792] >>', '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 792] >>'),
    'pages in /Kids' => array($catalog,
        '<< /Type /Pages /Kids [3 0 R << /Type /Page /MediaBox [0 0 250 792] >> << /Type /Page /MediaBox [0 0 260 792] >>] /Count 3 >>',
        '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 792] >>'),
    'both, deeper' => array($catalog, '<< /Type /Pages /Kids [5 0 R 3 0 R 6 0 R] /Count 7 >>',
        '<< /Type /Page /Parent 5 0 R /MediaBox [0 0 100 792] >>', '<< /Type /Page /Parent 6 0 R /MediaBox [0 0 200 792] >>',
        '<< /Type /Pages /Parent 2 0 R /Kids [3 0 R << /Type /Page /MediaBox [0 0 250 792] >> 4 0 R] /Count 3 >>',
        '<< /Type /Pages /Parent 2 0 R /Kids [4 0 R << /Type /Page /MediaBox [0 0 260 792] >> 3 0 R] /Count 3 >>'),
);
foreach ($trees as $name => $bodies) {
    $bytes = make_pdf($bodies);
    $doc = new_pdfdoc($bytes, strlen($bytes));
    $views = array();
    $indexes = array();
    for ($i = 1; $i <= pdfdoc_getpagecount($doc); $i++) {
        $page = pdfdoc_getpage($doc, $i);
        $views[] = page_getsdfobj($page);
        $indexes[] = page_getindex($page);
    }
    $distinct = 0;
    foreach ($views as $a => $one) {
        $same = false;
        foreach ($views as $b => $other) if ($b < $a && obj_isequal($one, $other)) $same = true;
        if (!$same) $distinct++;
    }
    printf("%s: %d pages, widths %s, %d distinct page objects, indexes %s, modified %s; %s\n", $name,
        pdfdoc_getpagecount($doc), widths($doc), $distinct, implode(',', $indexes),
        var_export(pdfdoc_ismodified($doc), true), parents($doc));
    // The first save writes the tree back; the pages keep their views.
    $page3 = pdfdoc_getpage($doc, 3);
    $saved = pdfdoc_save($doc, SDFDoc_e_incremental);
    printf("  saved as an update: page 3 index %d, %s; %s\n", page_getindex($page3),
        obj_isindirect(page_getsdfobj($page3)) ? 'indirect' : 'direct', parents($doc));
    $back = new_pdfdoc($saved, strlen($saved));
    printf("  reopened: widths %s; %s\n", widths($back), parents($back));
    // A change: the first page moved to the end, a page added.
    $doc = new_pdfdoc($bytes, strlen($bytes));
    pdfdoc_movepages($doc, pdfdoc_getpagecount($doc) + 1, $doc, 1, 1, PDFDoc_e_none);
    pdfdoc_pagepushback($doc, pdfdoc_pagecreate($doc, new_rect(0.0, 0.0, 400.0, 792.0)));
    $saved = pdfdoc_save($doc, SDFDoc_e_remove_unused);
    $back = new_pdfdoc($saved, strlen($saved));
    printf("  changed: widths %s; %s\n", widths($back), parents($back));
}

// The copy standing for a page listed again shares its contents and its
// annotations; editing one listing leaves the other as it was.
$bytes = make_pdf(array($catalog, '<< /Type /Pages /Kids [3 0 R 3 0 R] /Count 2 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 792] /Contents 4 0 R /Annots [5 0 R] >>',
    "<< /Length 0 >>\nstream\n\nendstream", '<< /Type /Annot /Subtype /Text /Rect [0 0 10 10] >>'));
$doc = new_pdfdoc($bytes, strlen($bytes));
page_setmediabox(pdfdoc_getpage($doc, 2), new_rect(0.0, 0.0, 150.0, 792.0));
echo 'one listing edited: widths ', widths($doc), "\n";
$saved = pdfdoc_save($doc, 0);
$back = new_pdfdoc($saved, strlen($saved));
$first = page_getsdfobj(pdfdoc_getpage($back, 1));
$second = page_getsdfobj(pdfdoc_getpage($back, 2));
printf("saved: widths %s; own objects %s; contents shared %s; annotation shared %s\n", widths($back),
    var_export(obj_getobjnum($first) !== obj_getobjnum($second), true),
    var_export(obj_getobjnum(obj_findobj($first, 'Contents')) === obj_getobjnum(obj_findobj($second, 'Contents')), true),
    var_export(obj_getobjnum(obj_getat(obj_findobj($first, 'Annots'), 0)) === obj_getobjnum(obj_getat(obj_findobj($second, 'Annots'), 0)), true));

// A node reached again through a loop adds no page.
$bytes = make_pdf(array($catalog, '<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 792] >>', '<< /Type /Pages /Parent 2 0 R /Kids [2 0 R 4 0 R] /Count 0 >>'));
$doc = new_pdfdoc($bytes, strlen($bytes));
printf("loop: %d pages, widths %s\n", pdfdoc_getpagecount($doc), widths($doc));
--EXPECT--
page twice: 3 pages, widths 100 200 100, 3 distinct page objects, indexes 1,2,3, modified false; i2 i1 d0
  saved as an update: page 3 index 3, indirect; i1 i1 i1
  reopened: widths 100 200 100; i1 i1 i1
  changed: widths 200 100 100 400; i1 i1 i1 i1
pages in /Kids: 3 pages, widths 100 250 260, 3 distinct page objects, indexes 1,2,3, modified false; i1 d0 d0
  saved as an update: page 3 index 3, indirect; i1 i1 i1
  reopened: widths 100 250 260; i1 i1 i1
  changed: widths 250 260 100 400; i1 i1 i1 i1
both, deeper: 7 pages, widths 100 250 200 100 200 260 100, 7 distinct page objects, indexes 1,2,3,4,5,6,7, modified false; i1 d0 i1 d0 d0 d0 d0
  saved as an update: page 3 index 3, indirect; i1 i1 i1 i1 i1 i1 i1
  reopened: widths 100 250 200 100 200 260 100; i1 i1 i1 i1 i1 i1 i1
  changed: widths 250 200 100 200 260 100 100 400; i1 i1 i1 i1 i1 i1 i1 i1
one listing edited: widths 100 150
saved: widths 100 150; own objects true; contents shared true; annotation shared true
loop: 1 pages, widths 100
