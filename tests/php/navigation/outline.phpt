--TEST--
Bookmarks: an outline of a few levels built, edited, saved, reopened and walked forwards and backwards with the counts right; the item's own entries
--FILE--
<?php
function forwards($item, $level = 0) {
    for (; bookmark_isvalid($item); $item = bookmark_getnext($item)) {
        $count = bookmark_getopencount($item);
        echo str_repeat('  ', $level), bookmark_gettitle($item), $count ? " ($count)" : '',
            ' indent ', bookmark_getindent($item), bookmark_isopen($item) ? ' open' : '', "\n";
        forwards(bookmark_getfirstchild($item), $level + 1);
    }
}
// The same text from /Last and /Prev, each list reversed.
function backwards($item, $level = 0) {
    $lines = array();
    for (; bookmark_isvalid($item); $item = bookmark_getprev($item)) {
        $count = bookmark_getopencount($item);
        $own = array(str_repeat('  ', $level) . bookmark_gettitle($item) . ($count ? " ($count)" : '') .
            ' indent ' . bookmark_getindent($item) . (bookmark_isopen($item) ? ' open' : ''));
        $lines[] = array_merge($own, backwards(bookmark_getlastchild($item), $level + 1));
    }
    $out = array();
    foreach (array_reverse($lines) as $block) $out = array_merge($out, $block);
    return $out;
}
function last_top($doc) {
    $item = pdfdoc_getfirstbookmark($doc);
    while (bookmark_isvalid(bookmark_getnext($item))) $item = bookmark_getnext($item);
    return $item;
}
function both($doc) {
    ob_start();
    forwards(pdfdoc_getfirstbookmark($doc));
    $f = ob_get_clean();
    $b = implode("\n", backwards(last_top($doc))) . "\n";
    echo $f, $f === $b ? "(the same backwards)\n" : "BACKWARDS:\n$b";
}

$doc = new_pdfdoc();
for ($i = 0; $i < 3; $i++) pdfdoc_pagepushback($doc, pdfdoc_pagecreate($doc));
var_dump(bookmark_isvalid(pdfdoc_getfirstbookmark($doc)));
$intro = bookmark_create($doc, "Intro");
pdfdoc_addrootbookmark($doc, $intro);
$body = bookmark_create($doc, "Body");
pdfdoc_addrootbookmark($doc, $body);
$end = bookmark_addnext($body, "End \xC3\xA9t\xC3\xA9");
$one = bookmark_addchild($body, "One");
$two = bookmark_addchild($body, "Two");
$a = bookmark_addchild($one, "One.a");
$b = bookmark_addchild($one, "One.b");
var_dump(bookmark_addprev($one, bookmark_create($doc, "Zero")));
bookmark_addchild($b, "One.b.i");
$loose = bookmark_create($doc, "loose");
$again = bookmark_addchild($two, $loose);
echo get_resource_type($again), ' ', bookmark_gettitle($again), "\n";
bookmark_setopen($body, true);
bookmark_setopen($one, 1);
both($doc);

echo "-- edited\n";
bookmark_unlink($b);                     // out, with its child
bookmark_addnext($intro, $b);            // back in at the top level
bookmark_delete($two);                   // with "loose"
bookmark_setopen($b, "");                // closed
bookmark_addprev($intro, "Cover");
both($doc);
try {
    bookmark_isvalid($loose);
} catch (Exception $e) {
    echo $e->getCode(), ' ', $e->getMessage(), "\n";
}

echo "-- saved and reopened\n";
$bytes = pdfdoc_save($doc, 0);
$reopened = new_pdfdoc($bytes, strlen($bytes));
both($reopened);
$found = bookmark_find(pdfdoc_getfirstbookmark($reopened), "One.b.i");
echo bookmark_gettitle($found), ' under ', bookmark_gettitle(bookmark_getparent($found)), ' indent ', bookmark_getindent($found), "\n";
var_dump(bookmark_isvalid(bookmark_find(pdfdoc_getfirstbookmark($reopened), "nothing like it")));
var_dump(bookmark_isvalid(bookmark_getparent(pdfdoc_getfirstbookmark($reopened))));
var_dump(bookmark_haschildren($found), bookmark_isvalid(bookmark_getnext($found)), bookmark_isvalid(bookmark_getfirstchild($found)));

echo "-- the item's entries\n";
bookmark_settitle($intro, 5);
echo bookmark_gettitle($intro), ' ', obj_getasPDFText(bookmark_gettitleobj($intro)), "\n";
bookmark_setflags($intro, 2.9);
echo bookmark_getflags($intro), "\n";
bookmark_setcolor($intro);
echo implode(' ', bookmark_getcolor($intro)), "\n";
bookmark_setcolor($intro, 1.0);
echo implode(' ', bookmark_getcolor($intro)), "\n";
bookmark_setcolor($intro, 0.5, 0.25);
echo implode(' ', bookmark_getcolor($intro)), "\n";
bookmark_setcolor($intro, 0.1, 0.2, 0.3);
var_dump(bookmark_getcolor($intro));
var_dump(action_isvalid(bookmark_getaction($intro)));
$goto = action_creategoto(destination_createfith(pdfdoc_getpage($doc, 3), 600));
bookmark_setaction($intro, $goto);
echo action_gettype(bookmark_getaction($intro)), ' page ', page_getindex(destination_getpage(action_getdest(bookmark_getaction($intro)))), "\n";
bookmark_removeaction($intro);
var_dump(action_isvalid(bookmark_getaction($intro)), obj_findobj(bookmark_getsdfobj($intro), "A"));
echo obj_getobjnum(bookmark_getsdfobj($intro)) == obj_getobjnum(bookmark_getsdfobj(new_bookmark(bookmark_getsdfobj($intro)))) ? 'one item' : '?', "\n";

echo "-- views and raw handles\n";
$none = new_bookmark();
var_dump(bookmark_isvalid($none));
echo get_resource_type(bookmark_mp_obj_get($none)), "\n";
bookmark_mp_obj_set($none, bookmark_mp_obj_get($end));
echo bookmark_gettitle($none), "\n";
$copy = new_bookmark($end);
echo bookmark_gettitle($copy), ' ', swig_VelmoraPHP_get_newobject($copy), "\n";
try {
    bookmark_addnext(bookmark_create($doc, "loose again"), "x");
} catch (Exception $e) {
    echo $e->getMessage(), "\n";
}
try {
    bookmark_addchild($one, $body);
} catch (Exception $e) {
    echo $e->getMessage(), "\n";
}
?>
--EXPECT--
bool(false)
NULL
_p_korvane__PDF__Bookmark loose
Intro indent 0
Body (5) indent 0 open
  Zero indent 1
  One (2) indent 1 open
    One.a indent 2
    One.b (-1) indent 2
      One.b.i indent 3
  Two (-1) indent 1
    loose indent 2
End été indent 0
(the same backwards)
-- edited
Cover indent 0
Intro indent 0
One.b (-1) indent 0
  One.b.i indent 1
Body (3) indent 0 open
  Zero indent 1
  One (1) indent 1 open
    One.a indent 2
End été indent 0
(the same backwards)
-3 QVX_BookmarkIsValid: invalid bookmark handle: its document is closed, its object was freed, or the value is no bookmark
-- saved and reopened
Cover indent 0
Intro indent 0
One.b (-1) indent 0
  One.b.i indent 1
Body (3) indent 0 open
  Zero indent 1
  One (1) indent 1 open
    One.a indent 2
End été indent 0
(the same backwards)
One.b.i under One.b indent 1
bool(false)
bool(false)
bool(false)
bool(false)
bool(false)
-- the item's entries
5 5
2
0 0 0
1 0 0
0.5 0.25 0
array(3) {
  [0]=>
  float(0.1)
  [1]=>
  float(0.2)
  [2]=>
  float(0.3)
}
bool(false)
0 page 3
bool(false)
NULL
one item
-- views and raw handles
bool(false)
_p_QVX_Bookmark
End été
End été 1
QVX_BookmarkAddNewNext: the bookmark is in no outline: it has no parent to add a sibling in
QVX_BookmarkAddChild: the bookmark would become its own descendant
