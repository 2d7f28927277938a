--TEST--
A structure tree built by script (nesting, positions, a move, four kinds of kids, two pages) is saved, reopened and walked the same; the parent tree records every marked content
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/fixtures/structure_fixture.inc';
$doc = structure_document();
$walked = structure_walk($doc);
echo $walked;
$bytes = pdfdoc_save($doc, 0);
$again = new_pdfdoc($bytes, strlen($bytes));
var_dump(pdfdoc_istagged($again), structure_walk($again) === $walked);
// The parent tree: the elements of each page's marked content by MCID.
$tree = pdfdoc_getstructtree($again);
$nums = obj_findobj(obj_findobj(stree_getsdfobj($tree), "ParentTree"), "Nums");
for ($i = 0; $i < obj_size($nums); $i += 2) {
    $key = obj_getnumber(obj_getat($nums, $i));
    $marks = obj_getat($nums, $i + 1);
    $types = array();
    for ($j = 0; $j < obj_size($marks); $j++) $types[] = obj_getname(obj_findobj(obj_getat($marks, $j), "S"));
    echo "key $key: ", implode(' ', $types), "\n";
}
for ($n = 1; $n <= 2; $n++)
    echo "page $n: /StructParents ", obj_getnumber(obj_findobj(page_getsdfobj(pdfdoc_getpage($again, $n)), "StructParents")), "\n";
echo 'next key ', obj_getnumber(obj_findobj(stree_getsdfobj($tree), "ParentTreeNextKey")), "\n";
// Every element reaches the root; the top one's parent is the invalid element.
$top = stree_getkid($tree, 0);
var_dump(stree_isvalid(selement_getstructtreeroot(selement_getasstructelem($top, 1))), selement_isvalid(selement_getparent($top)));
--EXPECT--
Document title "The document", parent none
  H1 title "Chapter one", parent Document
    MCR 1, page 1, object yes, refers to nothing, parent H1
  P, parent Document
    MCID 2, page 1, object no, refers to nothing, parent P
    MCID 0, page 1, object no, refers to nothing, parent P
  Link, parent Document
    OBJR -1, page 2, object yes, refers to Link, parent Link
    unknown -1, page none, object no, refers to nothing, parent Link
  Figure alt "A square", parent Document
    MCR 0, page 2, object yes, refers to nothing, parent Figure
  Span actual "ok", parent Document
bool(true)
bool(true)
key 0: P H1 P
key 1: Figure
page 1: /StructParents 0
page 2: /StructParents 1
next key 2
bool(true)
bool(false)
