--TEST--
PageIterator and VectorPage over a document's pages: elements borrowed in place, owned copies, independent walks, raw handles, one core iterator left per resource
--INI--
velmora_host.test=1
--FILE--
<?php
function live() { $h = velmora_test_handles('Iterator'); return $h['live']; }
function w($page) { return page_isvalid($page) ? rect_getx2(page_getmediabox($page)) : 'invalid'; }
$doc = new_pdfdoc();
foreach (array(10, 20, 30) as $x) pdfdoc_pagepushback($doc, pdfdoc_pagecreate($doc, new_rect(0.0, 0.0, (float)$x, 1.0)));
$start = live();

// The producer's own core iterators are gone when the function returns.
$it = pdfdoc_getpageiterator($doc);
printf("%s, owned %d, core iterators %+d\n", get_resource_type($it), swig_VelmoraPHP_get_newobject($it), live() - $start);
$page = pageiterator_current($it);
printf("current: %s owned %d, width %g\n", get_resource_type($page), swig_VelmoraPHP_get_newobject($page), w($page));
$copy = new_pageiterator($it);
pageiterator_next($it);
printf("after next: the original at %g, the copy still at %g\n", w(pageiterator_current($it)), w(pageiterator_current($copy)));
// The bare handle: adopted by a second iterator, which then owns it too, so
// the original hands its handle over by taking another.
$cell = pageiterator_mp_impl_get($copy);
echo get_resource_type($cell), ' owned ', swig_VelmoraPHP_get_newobject($cell), "\n";
$other = new_pageiterator();
pageiterator_mp_impl_set($other, pageiterator_mp_impl_get($it));
pageiterator_mp_impl_set($it, pageiterator_mp_impl_get(new_pageiterator()));
printf("moved over: %g\n", w(pageiterator_current($other)));
pageiterator_destroy($other);
try { pageiterator_hasnext($other); } catch (Exception $e) { printf("destroyed: %s (%d)\n", $e->getMessage(), $e->getCode()); }
unset($it, $other, $page, $cell);
printf("left: %+d core iterator(s)\n", live() - $start);
// A walk removing every page the iterator stands on.
for ($walk = pdfdoc_getpageiterator($doc, 2); pageiterator_hasnext($walk); pageiterator_next($walk)) pdfdoc_pageremove($doc, $walk);
printf("pages left after removing from page 2 on: %d\n", pdfdoc_getpagecount($doc));
unset($walk, $copy);
printf("left: %+d core iterator(s)\n", live() - $start);

// A vector of pages made with a count holds invalid pages; elements are
// borrowed in place by get and copied out by pop.
$v = new_vectorpage(2);
printf("%s: size %d, element %s, get owned %d\n", get_resource_type($v), vectorpage_size($v), w(vectorpage_get($v, 0)),
    swig_VelmoraPHP_get_newobject(vectorpage_get($v, 0)));
vectorpage_set($v, 1, pdfdoc_getpage($doc, 1));
vectorpage_push($v, pdfdoc_pagecreate($doc, new_rect(0.0, 0.0, 44.0, 1.0)));
$element = vectorpage_get($v, 2);
page_setrotation($element, Page_e_90);  // the element names the page itself
$popped = vectorpage_pop($v);
printf("set %s, pushed and popped %s (owned %d, rotation %d), size %d\n", w(vectorpage_get($v, 1)), w($popped),
    swig_VelmoraPHP_get_newobject($popped), page_getrotation($popped), vectorpage_size($v));
try { vectorpage_get($v, 5); } catch (Exception $e) { printf("%s (%d)\n", $e->getMessage(), $e->getCode()); }
// Imported as a list: a copy each, in order; the invalid page is refused.
$target = new_pdfdoc();
try { pdfdoc_importpages($target, $v); } catch (Exception $e) { printf("%s (%d)\n", $e->getMessage(), $e->getCode()); }
vectorpage_set($v, 0, $popped);
$copies = pdfdoc_importpages($target, $v);
printf("imported: %s owned %d, widths %s %s\n", get_resource_type($copies), swig_VelmoraPHP_get_newobject($copies),
    w(vectorpage_get($copies, 0)), w(vectorpage_get($copies, 1)));
printf("empty list: size %d\n", vectorpage_size(pdfdoc_importpages($target, new_vectorpage())));
--EXPECT--
_p_korvane__Common__IteratorT_korvane__PDF__Page_t, owned 1, core iterators +1
current: _p_korvane__PDF__Page owned 0, width 10
after next: the original at 20, the copy still at 10
_p_QVX_Iterator owned 1
moved over: 20
destroyed: Null Iterator (-3)
left: +1 core iterator(s)
pages left after removing from page 2 on: 1
left: +0 core iterator(s)
_p_std__vectorT_korvane__PDF__Page_t: size 2, element invalid, get owned 0
set 10, pushed and popped 44 (owned 1, rotation 1), size 2
C++ std::out_of_range exception thrown (0)
QVX_PDFDocImportPages: invalid page (the page of the null object) (-3)
imported: _p_std__vectorT_korvane__PDF__Page_t owned 1, widths 44 10
empty list: size 0
