<?php
// A PDF document with VelmoraPHP: open a file you have (or build one),
// look at its pages, information, labels and outline, change them, save,
// and read the saved file back.
//
//   scripts/run-example                     (builds a document)
//   scripts/run-example examples/document.php [file.pdf]
//
// Every value the module hands out is a resource; functions are named
// <class>_<method> and take the object first.

function show_document($doc, $heading) {
    echo "== $heading\n";
    $count = pdfdoc_getpagecount($doc);
    printf("%d page(s)%s\n", $count, pdfdoc_isencrypted($doc) ? ', encrypted' : '');
    for ($i = 1; $i <= min($count, 5); $i++) {
        $page = pdfdoc_getpage($doc, $i);
        $label = pdfdoc_getpagelabel($doc, $i);
        printf("  page %d%s: %.0f x %.0f points, turned %d degrees\n", $i,
            pagelabel_isvalid($label) ? ' ("' . pagelabel_getlabeltitle($label, $i) . '")' : '',
            page_getpagewidth($page), page_getpageheight($page),
            page_rotationtodegree(page_getrotation($page)));
    }
    if ($count > 5) echo "  ...\n";
    $info = pdfdoc_getdocinfo($doc);
    foreach (array('title' => pdfdocinfo_gettitle($info), 'author' => pdfdocinfo_getauthor($info),
                   'producer' => pdfdocinfo_getproducer($info)) as $name => $text) {
        if ($text !== '') echo "  $name: $text\n";
    }
    // The outline, item by item, indented by its depth.
    for ($item = pdfdoc_getfirstbookmark($doc); bookmark_isvalid($item); $item = next_item($item)) {
        echo '  ', str_repeat('  ', bookmark_getindent($item)), '- ', bookmark_gettitle($item), "\n";
    }
}

// The outline in reading order: the first child, else the next item of
// this one or of the nearest parent that has one.
function next_item($item) {
    if (bookmark_haschildren($item)) return bookmark_getfirstchild($item);
    for (; bookmark_isvalid($item); $item = bookmark_getparent($item)) {
        $next = bookmark_getnext($item);
        if (bookmark_isvalid($next)) return $next;
    }
    return $item;
}

if (isset($argv[1])) {
    $doc = new_pdfdoc($argv[1]);
    if (pdfdoc_isencrypted($doc) && !pdfdoc_initsecurityhandler($doc)) {
        echo "$argv[1] needs a password.\n";
        exit(1);
    }
} else {
    // Three pages: A4, US Letter and a landscape A5.
    $doc = new_pdfdoc();
    foreach (array(array(595.0, 842.0), array(612.0, 792.0), array(595.0, 420.0)) as $size) {
        pdfdoc_pagepushback($doc, pdfdoc_pagecreate($doc, new_rect(0.0, 0.0, $size[0], $size[1])));
    }
}
show_document($doc, isset($argv[1]) ? $argv[1] : 'a new document');
// A damaged file may give no page at all (its page tree leads nowhere).
if (pdfdoc_getpagecount($doc) == 0) pdfdoc_pagepushback($doc, pdfdoc_pagecreate($doc));

// Changes: a title, labels (roman numerals for page 1, then "Part-1", ...),
// and a bookmark that opens the last page.
pdfdocinfo_settitle(pdfdoc_getdocinfo($doc), "Tried with VelmoraPHP \xE2\x9C\x93");
$sdf = pdfdoc_getsdfdoc($doc);
pdfdoc_setpagelabel($doc, 1, pagelabel_create($sdf, PageLabel_e_roman_lowercase));
if (pdfdoc_getpagecount($doc) > 1) {
    pdfdoc_setpagelabel($doc, 2, pagelabel_create($sdf, PageLabel_e_decimal, 'Part-'));
}
$last = pdfdoc_getpage($doc, pdfdoc_getpagecount($doc));
$mark = bookmark_create($doc, 'The last page');
bookmark_setaction($mark, action_creategoto(destination_createfit($last)));
pdfdoc_addrootbookmark($doc, $mark);

// Saved to a file (linearized: a reader on the web can show page 1 first),
// then opened again.
$path = sys_get_temp_dir() . '/velmora-example-' . getmypid() . '.pdf';
pdfdoc_save($doc, $path, SDFDoc_e_linearized);
pdfdoc_close($doc);
$again = new_pdfdoc($path);
show_document($again, "saved as $path (" . filesize($path) . ' bytes)');
unlink($path);
