--TEST--
The structure tree built by script, saved: its /K, /P, /Pg and /ParentTree as qpdf --json=2 reads them, its types and titles as pdfinfo -struct lists them
--SKIPIF--
<?php
if (!trim((string)shell_exec('command -v qpdf'))) die('skip qpdf is not installed');
if (!trim((string)shell_exec('command -v pdfinfo'))) die('skip pdfinfo (poppler-utils) is not installed');
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/fixtures/structure_fixture.inc';
require getenv('VLM_PHPT_DIR') . '/fixtures/qpdf_json.inc';
$doc = structure_document();
$path = sys_get_temp_dir() . '/vlm-structure-' . getmypid() . '.pdf';
pdfdoc_save($doc, $path, 0);
$objects = qpdf_objects($path);
// Objects named by number in the JSON, as "n 0 R".
$number = function ($obj) { return obj_getobjnum($obj); };
$tree = pdfdoc_getstructtree($doc);
echo 'root ', $number(stree_getsdfobj($tree)), ': ', $objects[$number(stree_getsdfobj($tree))], "\n";
$walk = function ($e) use (&$walk, $objects, $number) {
    echo selement_gettype($e), ' ', $number(selement_getsdfobj($e)), ': ', $objects[$number(selement_getsdfobj($e))], "\n";
    for ($i = 0; $i < selement_getnumkids($e); $i++)
        if (!selement_iscontentitem($e, $i)) $walk(selement_getasstructelem($e, $i));
};
$walk(stree_getkid($tree, 0));
$parent_tree = obj_findobj(stree_getsdfobj($tree), "ParentTree");
for ($i = 0; $i < obj_size(obj_findobj($parent_tree, "Nums")); $i += 2) {
    $marks = obj_getat(obj_findobj($parent_tree, "Nums"), $i + 1);
    echo 'marks ', $number($marks), ': ', $objects[$number($marks)], "\n";
}
for ($n = 1; $n <= 2; $n++) {
    $page = page_getsdfobj(pdfdoc_getpage($doc, $n));
    echo "page $n is ", $number($page), "\n";
}
echo "\npdfinfo -struct:\n", shell_exec('pdfinfo -struct ' . escapeshellarg($path) . ' 2>/dev/null');
unlink($path);
--EXPECT--
root 5: {"value": {"/K": ["6 0 R"],"/ParentTree": {"/Nums": [0,"12 0 R",1,"13 0 R"]},"/ParentTreeNextKey": 2,"/Type": "/StructTreeRoot"}}
Document 6: {"value": {"/K": ["8 0 R","7 0 R","10 0 R","9 0 R","11 0 R"],"/P": "5 0 R","/S": "/Document","/T": "u:The document","/Type": "/StructElem"}}
H1 8: {"value": {"/K": [{"/MCID": 1,"/Pg": "3 0 R","/Type": "/MCR"}],"/P": "6 0 R","/S": "/H1","/T": "u:Chapter one","/Type": "/StructElem"}}
P 7: {"value": {"/K": [2,0],"/P": "6 0 R","/Pg": "3 0 R","/S": "/P","/Type": "/StructElem"}}
Link 10: {"value": {"/K": [{"/Obj": "14 0 R","/Pg": "4 0 R","/Type": "/OBJR"},"/Stray"],"/P": "6 0 R","/S": "/Link","/Type": "/StructElem"}}
Figure 9: {"value": {"/Alt": "u:A square","/K": [{"/MCID": 0,"/Pg": "4 0 R","/Type": "/MCR"}],"/P": "6 0 R","/S": "/Figure","/Type": "/StructElem"}}
Span 11: {"value": {"/ActualText": "u:ok","/P": "6 0 R","/S": "/Span","/Type": "/StructElem"}}
marks 12: {"value": ["7 0 R","8 0 R","7 0 R"]}
marks 13: {"value": ["9 0 R"]}
page 1 is 3
page 2 is 4

pdfinfo -struct:
Document "The document"
  H1 "Chapter one" (block)
  P (block)
  Link (inline)
    Object 14 0
  Figure
  Span (inline)
