--TEST--
Page sets: single pages and ranges of all, even or odd numbers, counting up or down, as the pages that insertion and moving take
--FILE--
<?php
$source = new_pdfdoc();
for ($w = 1; $w <= 10; $w++) pdfdoc_pagepushback($source, pdfdoc_pagecreate($source, new_rect(0.0, 0.0, (float)$w, 1.0)));
function widths($doc) {
    $out = array();
    for ($it = pdfdoc_getpageiterator($doc); pageiterator_hasnext($it); pageiterator_next($it))
        $out[] = rect_getx2(page_getmediabox(pageiterator_current($it)));
    return implode(' ', $out);
}
function taken($set) {
    global $source;
    $doc = new_pdfdoc();
    pdfdoc_insertpages($doc, 1, $source, $set, PDFDoc_e_none);
    return widths($doc);
}
$cases = array(
    'new_pageset()' => new_pageset(),
    'new_pageset(5)' => new_pageset(5),
    'new_pageset(1, 10)' => new_pageset(1, 10),
    'new_pageset(1, 10, PageSet_e_odd)' => new_pageset(1, 10, PageSet_e_odd),
    'new_pageset(2, 9, PageSet_e_even)' => new_pageset(2, 9, PageSet_e_even),
    'new_pageset(9, 3, PageSet_e_all)' => new_pageset(9, 3, PageSet_e_all),
    'new_pageset(10, 1, PageSet_e_even)' => new_pageset(10, 1, PageSet_e_even),
);
foreach ($cases as $label => $set) printf("%-36s %s\n", $label, taken($set));
$set = new_pageset(7);
pageset_addpage($set, "4");
pageset_addrange($set, 3, 7);
pageset_addrange($set, 3, 7, PageSet_e_even);
pageset_addrange($set, 2, 2, PageSet_e_odd);
printf("%-36s %s\n", 'built up', taken($set));
echo get_resource_type($set), ' owned ', swig_VelmoraPHP_get_newobject($set), "\n";

// Moving by a set takes the pages out of their document.
$doc = new_pdfdoc();
pdfdoc_insertpages($doc, 1, $source, 1, 6, PDFDoc_e_none);
pdfdoc_movepages($doc, 1, $doc, new_pageset(2, 6, PageSet_e_even), PDFDoc_e_none);
echo 'even pages to the front: ', widths($doc), "\n";

// Numbers outside the document, and filters outside 0 to 2, are core errors.
foreach (array(function () { return taken(new_pageset(0)); },
               function () { return taken(new_pageset(8, 11)); },
               function () { return new_pageset(1, 2, 3); },
               function () { $s = new_pageset(); pageset_addrange($s, 1, 2, -1); }) as $f) {
    try { $f(); echo "no exception\n"; } catch (Exception $e) { printf("%s (%d)\n", $e->getMessage(), $e->getCode()); }
}

// Destroying: the set is released once; a second destroy hands the core a
// null set, which it takes as nothing to do.
$set = new_pageset(1);
pageset_destroy($set);
try { pageset_destroy($set); echo "second destroy: nothing\n"; } catch (Exception $e) { echo $e->getMessage(), "\n"; }
try { pageset_addpage($set, 1); } catch (Exception $e) { echo $e->getMessage(), "\n"; }
unset($set);

// Boxes: a box read out names the set; a set made from a box, or given one,
// holds a share of its own, so each set releases only its own.
$a = new_pageset(3);
$box = pageset_mp_impl_get($a);
echo get_resource_type($box), ' owned ', swig_VelmoraPHP_get_newobject($box), "\n";
$b = new_pageset($box);
pageset_addpage($b, 5);
unset($a);
echo 'the shared set after its first holder went: ', taken($b), "\n";
$c = new_pageset(1);
pageset_mp_impl_set($c, pageset_mp_impl_get($b));
unset($b);
echo 'after mp_impl_set: ', taken($c), "\n";
pageset_mp_impl_set($c, pageset_mp_impl_get($c));
echo 'given its own: ', taken($c), "\n";
--EXPECT--
new_pageset()                        
new_pageset(5)                       5
new_pageset(1, 10)                   1 2 3 4 5 6 7 8 9 10
new_pageset(1, 10, PageSet_e_odd)    1 3 5 7 9
new_pageset(2, 9, PageSet_e_even)    2 4 6 8
new_pageset(9, 3, PageSet_e_all)     9 8 7 6 5 4 3
new_pageset(10, 1, PageSet_e_even)   10 8 6 4 2
built up                             7 4 3 4 5 6 7 4 6
_p_korvane__PDF__PageSet owned 1
even pages to the front: 2 4 6 1 3 5
QVX_PDFDocInsertPageSet: page 0 of the page set is not a page of the document (10 pages) (-3)
QVX_PDFDocInsertPageSet: page 11 of the page set is not a page of the document (10 pages) (-3)
QVX_PageSetCreateFilteredRange: filter 3 is none of 0 (all), 1 (even) and 2 (odd) (-3)
QVX_PageSetAddFilteredRange: filter -1 is none of 0 (all), 1 (even) and 2 (odd) (-3)
second destroy: nothing
QVX_PageSetAddPage: null page set
_p_QVX_PageSet owned 1
the shared set after its first holder went: 3 5
after mp_impl_set: 3 5
given its own: 3 5
