--TEST--
PDF documents page by page: sizes, boxes and rotations; pages inserted, moved, removed and imported from a second document; saved and reopened with the same order, boxes and rotations
--FILE--
<?php
function rect($x1, $y1, $x2, $y2) { return new_rect((float)$x1, (float)$y1, (float)$x2, (float)$y2); }
function corners($r) { return sprintf('%g %g %g %g', rect_getx1($r), rect_gety1($r), rect_getx2($r), rect_gety2($r)); }
// One line per page: its width (the fingerprint of the page), rotation and crop box.
function show($label, $doc) {
    $lines = array();
    for ($i = 1; $i <= pdfdoc_getpagecount($doc); $i++) {
        $p = pdfdoc_getpage($doc, $i);
        $lines[] = sprintf('%g/%d/%s', rect_getx2(page_getmediabox($p)), page_getrotation($p) * 90, corners(page_getcropbox($p)));
    }
    echo $label, ': ', implode(' | ', $lines), "\n";
}

$doc = new_pdfdoc();
echo get_resource_type($doc), ', ', pdfdoc_getpagecount($doc), " pages\n";
foreach (array(array(100, Page_e_0), array(200, Page_e_90), array(300, Page_e_180), array(400, Page_e_270)) as $spec) {
    $page = pdfdoc_pagecreate($doc, rect(0, 0, $spec[0], 500));
    page_setrotation($page, $spec[1]);
    page_setcropbox($page, rect(10, 10, $spec[0] - 10, 490));
    pdfdoc_pagepushback($doc, $page);
}
$letter = pdfdoc_pagecreate($doc);
echo 'a new page: ', corners(page_getmediabox($letter)), ', index ', page_getindex($letter), "\n";
pdfdoc_pagepushfront($doc, $letter);
show('built', $doc);
// Page numbers convert from any PHP kind; outside the sequence: the invalid page.
printf("page \"2\": %g wide; page -1 valid: %s\n", rect_getx2(page_getmediabox(pdfdoc_getpage($doc, "2"))),
    var_export(page_isvalid(pdfdoc_getpage($doc, -1)), true));

// Boxes of every kind, defaults and the page's own.
$p = pdfdoc_getpage($doc, 3);
page_setbox($p, Page_e_trim, rect(20, 20, 180, 480));
foreach (array('media' => Page_e_media, 'crop' => Page_e_crop, 'bleed' => Page_e_bleed, 'trim' => Page_e_trim, 'art' => Page_e_art) as $name => $box)
    echo "$name ", corners(page_getbox($p, $box)), "\n";
printf("turned page: width %g height %g, media width %g\n", page_getpagewidth($p), page_getpageheight($p), page_getpagewidth($p, Page_e_media));

// Moving, removing and inserting within the document.
pdfdoc_movepages($doc, 1, $doc, 4, 5, PDFDoc_e_none);
show('moved 4-5 to the front', $doc);
$it = pdfdoc_getpageiterator($doc, 2);
pdfdoc_pageremove($doc, $it);
show('page 2 removed', $doc);
pdfdoc_pageinsert($doc, pdfdoc_getpageiterator($doc, 1), pdfdoc_getpage($doc, 4));
show('page 4 copied before page 1', $doc);

// A second document: its pages inserted and imported.
$second = new_pdfdoc();
foreach (array(11, 22, 33) as $w) pdfdoc_pagepushback($second, pdfdoc_pagecreate($second, rect(0, 0, $w, 50)));
page_setrotation(pdfdoc_getpage($second, 2), Page_e_90);
pdfdoc_insertpages($doc, 2, $second, 2, 3, PDFDoc_e_none);
show('second 2-3 before page 2', $doc);
$list = new_vectorpage();
vectorpage_push($list, pdfdoc_getpage($second, 1));
vectorpage_push($list, pdfdoc_getpage($second, 2));
$imported = pdfdoc_importpages($doc, $list);
printf("imported %d pages, in no sequence yet: index %d\n", vectorpage_size($imported), page_getindex(vectorpage_get($imported, 1)));
pdfdoc_pagepushback($doc, vectorpage_get($imported, 1));
pdfdoc_pagepushback($doc, vectorpage_get($imported, 0));
show('imported pushed back', $doc);
show('second unchanged', $second);
pdfdoc_movepages($second, 1, $doc, 1, 2, PDFDoc_e_none);
show('second after taking 2 pages', $second);
show('doc after giving them', $doc);

// Saved and reopened: from memory, from a file, and through a filter.
$bytes = pdfdoc_save($doc, 0);
$again = new_pdfdoc($bytes, strlen($bytes));
show('reopened', $again);
$path = sys_get_temp_dir() . '/vlm-pages-' . getmypid() . '.pdf';
pdfdoc_save($doc, $path, SDFDoc_e_compatibility);
$file = new_pdfdoc($path);
show('from the file', $file);
show('through a mapped file', new_pdfdoc(new_mappedfile($path)));
var_dump(pdfdoc_getfilename($file) === $path, pdfdoc_ismodified($file));
pdfdoc_pagepushback($file, pdfdoc_pagecreate($file, rect(0, 0, 999, 999)));
pdfdoc_save($file, $path, SDFDoc_e_incremental);
$updated = new_pdfdoc($path);
printf("after an update: %d pages, last %g wide\n", pdfdoc_getpagecount($updated), rect_getx2(page_getmediabox(pdfdoc_getpage($updated, pdfdoc_getpagecount($updated)))));
unlink($path);
--EXPECT--
_p_korvane__PDF__PDFDoc, 0 pages
a new page: 0 0 612 792, index 0
built: 612/0/0 0 612 792 | 100/0/10 10 90 490 | 200/90/10 10 190 490 | 300/180/10 10 290 490 | 400/270/10 10 390 490
page "2": 100 wide; page -1 valid: false
media 0 0 200 500
crop 10 10 190 490
bleed 10 10 190 490
trim 20 20 180 480
art 10 10 190 490
turned page: width 480 height 180, media width 500
moved 4-5 to the front: 300/180/10 10 290 490 | 400/270/10 10 390 490 | 612/0/0 0 612 792 | 100/0/10 10 90 490 | 200/90/10 10 190 490
page 2 removed: 300/180/10 10 290 490 | 612/0/0 0 612 792 | 100/0/10 10 90 490 | 200/90/10 10 190 490
page 4 copied before page 1: 200/90/10 10 190 490 | 300/180/10 10 290 490 | 612/0/0 0 612 792 | 100/0/10 10 90 490 | 200/90/10 10 190 490
second 2-3 before page 2: 200/90/10 10 190 490 | 22/90/0 0 22 50 | 33/0/0 0 33 50 | 300/180/10 10 290 490 | 612/0/0 0 612 792 | 100/0/10 10 90 490 | 200/90/10 10 190 490
imported 2 pages, in no sequence yet: index 0
imported pushed back: 200/90/10 10 190 490 | 22/90/0 0 22 50 | 33/0/0 0 33 50 | 300/180/10 10 290 490 | 612/0/0 0 612 792 | 100/0/10 10 90 490 | 200/90/10 10 190 490 | 22/90/0 0 22 50 | 11/0/0 0 11 50
second unchanged: 11/0/0 0 11 50 | 22/90/0 0 22 50 | 33/0/0 0 33 50
second after taking 2 pages: 200/90/10 10 190 490 | 22/90/0 0 22 50 | 11/0/0 0 11 50 | 22/90/0 0 22 50 | 33/0/0 0 33 50
doc after giving them: 33/0/0 0 33 50 | 300/180/10 10 290 490 | 612/0/0 0 612 792 | 100/0/10 10 90 490 | 200/90/10 10 190 490 | 22/90/0 0 22 50 | 11/0/0 0 11 50
reopened: 33/0/0 0 33 50 | 300/180/10 10 290 490 | 612/0/0 0 612 792 | 100/0/10 10 90 490 | 200/90/10 10 190 490 | 22/90/0 0 22 50 | 11/0/0 0 11 50
from the file: 33/0/0 0 33 50 | 300/180/10 10 290 490 | 612/0/0 0 612 792 | 100/0/10 10 90 490 | 200/90/10 10 190 490 | 22/90/0 0 22 50 | 11/0/0 0 11 50
through a mapped file: 33/0/0 0 33 50 | 300/180/10 10 290 490 | 612/0/0 0 612 792 | 100/0/10 10 90 490 | 200/90/10 10 190 490 | 22/90/0 0 22 50 | 11/0/0 0 11 50
bool(true)
bool(false)
after an update: 8 pages, last 999 wide
