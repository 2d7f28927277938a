--TEST--
PDF documents on real files: pages walked with PageIterator, gathered in a VectorPage and imported with their bookmarks; a repaired and an encrypted file
--FILE--
<?php
$dir = getenv('VLM_PHPT_DIR') . '/fixtures/';
function corners($r) { return sprintf('%g %g %g %g', rect_getx1($r), rect_gety1($r), rect_getx2($r), rect_gety2($r)); }
function outline_titles($doc) {
    $titles = array();
    $outlines = obj_findobj(pdfdoc_getroot($doc), 'Outlines');
    for ($item = $outlines ? obj_findobj($outlines, 'First') : null; $item; $item = obj_findobj($item, 'Next'))
        $titles[] = obj_getaspdftext(obj_findobj($item, 'Title'));
    return $titles;
}
foreach (array('qpdf__qtest__qpdf__merge-three-files-1.pdf', 'qpdf__qtest__qpdf__linearization-bounds-1.pdf') as $name) {
    $doc = new_pdfdoc($dir . $name);
    printf("%s: %d pages, linearized %s, repaired %s\n", $name, pdfdoc_getpagecount($doc),
        var_export(pdfdoc_islinearized($doc), true), var_export(pdfdoc_hasrepairedxref($doc), true));
    // The walk with an iterator; the current page is a view in the iterator.
    $list = new_vectorpage();
    $boxes = array();
    $it = pdfdoc_getpageiterator($doc);
    for ($n = 1; pageiterator_hasnext($it); pageiterator_next($it), $n++) {
        $page = pageiterator_current($it);
        if (page_getindex($page) !== $n) echo "page $n: index ", page_getindex($page), "\n";
        $boxes[corners(page_getmediabox($page))] = true;
        vectorpage_push($list, $page);
    }
    echo get_resource_type(pageiterator_current(pdfdoc_getpageiterator($doc, 3))), ', owned ',
        swig_VelmoraPHP_get_newobject(pageiterator_current(pdfdoc_getpageiterator($doc, 3))), "\n";
    echo 'media boxes: ', implode(', ', array_keys($boxes)), "\n";
    // From page 5 on; past the end, nothing to walk.
    for ($n = 0, $it = pdfdoc_getpageiterator($doc, 5); pageiterator_hasnext($it); pageiterator_next($it)) $n++;
    printf("from page 5: %d pages; from page 99: %s\n", $n, var_export(pageiterator_hasnext(pdfdoc_getpageiterator($doc, 99)), true));

    // All of them imported into a new document, bookmarks too, then placed in reverse.
    $target = new_pdfdoc();
    $copies = pdfdoc_importpages($target, $list, true);
    for ($i = vectorpage_size($copies) - 1; $i >= 0; $i--) pdfdoc_pagepushback($target, vectorpage_get($copies, $i));
    $titles = outline_titles($target);
    printf("imported %d pages in reverse, first page's media box %s; %d bookmarks: %s\n", pdfdoc_getpagecount($target),
        corners(page_getmediabox(pdfdoc_getpage($target, 1))), count($titles), implode(' / ', array_slice($titles, 0, 3)));
    $bytes = pdfdoc_save($target, SDFDoc_e_remove_unused);
    $again = new_pdfdoc($bytes, strlen($bytes));
    printf("saved and reopened: %d pages, %d bookmarks\n", pdfdoc_getpagecount($again), count(outline_titles($again)));
    // Its first half inserted into itself; the second half moved to the front.
    $count = pdfdoc_getpagecount($doc);
    pdfdoc_insertpages($doc, $count + 1, $doc, 1, intval($count / 2), PDFDoc_e_none);
    pdfdoc_movepages($doc, 1, $doc, $count + 1, pdfdoc_getpagecount($doc), PDFDoc_e_none);
    printf("after copying half of it onto itself: %d pages\n", pdfdoc_getpagecount($doc));
}

// A file whose cross-reference table needed repair reads as the repaired file.
$repaired = new_pdfdoc($dir . 'qpdf__qtest__qpdf__bad11.pdf');
printf("bad11: repaired %s, %d pages, media box %s\n", var_export(pdfdoc_hasrepairedxref($repaired), true),
    pdfdoc_getpagecount($repaired), corners(page_getmediabox(pdfdoc_getpage($repaired, 1))));
// A file that needs a password opens locked: its pages are core errors.
$locked = new_pdfdoc($dir . 'qpdf__qtest__qpdf__c-r3.pdf');
try { pdfdoc_getpagecount($locked); } catch (Exception $e) { printf("c-r3: %s (%d)\n", $e->getMessage(), $e->getCode()); }
--EXPECT--
qpdf__qtest__qpdf__merge-three-files-1.pdf: 16 pages, linearized false, repaired false
_p_korvane__PDF__Page, owned 0
media boxes: 0 0 612 792
from page 5: 12 pages; from page 99: false
imported 16 pages in reverse, first page's media box 0 0 612 792; 3 bookmarks: Isís 1 -> 5: /XYZ null null null / Amanda 1.1 -> 11: /Fit / Trepsicle 1.2.2 -> 0: /XYZ null null null
saved and reopened: 16 pages, 3 bookmarks
after copying half of it onto itself: 24 pages
qpdf__qtest__qpdf__linearization-bounds-1.pdf: 30 pages, linearized true, repaired false
_p_korvane__PDF__Page, owned 0
media boxes: 0 0 612 792
from page 5: 26 pages; from page 99: false
imported 30 pages in reverse, first page's media box 0 0 612 792; 11 bookmarks: Isís 1 -> 5: /XYZ null null null / Amanda 1.1 -> 11: /Fit / Isosicle 1.1.1 -> 12: /FitV 100
saved and reopened: 30 pages, 11 bookmarks
after copying half of it onto itself: 45 pages
bad11: repaired true, 1 pages, media box 0 0 612 792
c-r3: QVX_PDFDocGetPageCount: the document is encrypted and needs a password; its objects cannot be reached until it is unlocked (-3)
