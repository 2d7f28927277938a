--TEST--
dictionary entries are put, found, replaced, erased and renamed
--FILE--
<?php
$set = new_objset();
$d = objset_createdict($set);
$v = obj_putnumber($d, "Count", 3);
obj_putname($d, "Type", "Page");
obj_putbool($d, "Open", "0");
obj_putstring($d, "Title", "x\0y");        // up to the first zero byte
obj_putstring($d, "Raw", "x\0y", 3);       // all three bytes
obj_puttext($d, "Text", null);             // the empty text
obj_putrect($d, "Box", 1, 2, "3", 4);
obj_putmatrix($d, "M", new_matrix2d(1.0, 0.0, 0.0, 1.0, 10.0, 20.0));
$sub = obj_putdict($d, "Sub");
obj_putarray($sub, "Kids");
var_dump(obj_size($d));
var_dump(obj_getnumber(obj_findobj($d, "Count")), obj_getname(obj_findobj($d, "Type")),
    obj_getbool(obj_findobj($d, "Open")), obj_getbuffer(obj_findobj($d, "Title")),
    bin2hex(obj_getbuffer(obj_findobj($d, "Raw"))), obj_getbuffer(obj_findobj($d, "Text")));
$box = obj_findobj($d, "Box");
$m = obj_findobj($d, "M");
printf("box %g %g %g %g; matrix h %g v %g\n", obj_getnumber(obj_getat($box, 0)), obj_getnumber(obj_getat($box, 1)),
    obj_getnumber(obj_getat($box, 2)), obj_getnumber(obj_getat($box, 3)), obj_getnumber(obj_getat($m, 4)),
    obj_getnumber(obj_getat($m, 5)));

// A value put again replaces the old one, whose object is gone.
obj_putnumber($d, "Count", 4);
var_dump(obj_getnumber(obj_findobj($d, "Count")));
try { obj_getnumber($v); } catch (Exception $e) { echo $e->getMessage(), "\n"; }

// Find and Get give iterators standing on the key; an absent key: FindObj
// gives PHP null, Find an iterator at the end, Get an exception.
var_dump(obj_getname(dictiterator_value(obj_find($d, "Type"))), obj_getname(dictiterator_key(obj_get($d, "Type"))));
var_dump(obj_findobj($d, "Absent"), dictiterator_hasnext(obj_find($d, "Absent")));
try { obj_get($d, "Absent"); } catch (Exception $e) { printf("%s (%d)\n", $e->getMessage(), $e->getCode()); }

// Renaming keeps the value; a taken or missing name renames nothing.
$title = obj_findobj($d, "Title");
var_dump(obj_rename($d, "Title", "Name"), obj_rename($d, "Missing", "X"), obj_rename($d, "Type", "Count"));
var_dump(obj_findobj($d, "Title"), obj_isequal(obj_findobj($d, "Name"), $title), obj_getbuffer($title));

// Erasing by key, and null values, which remove their key.
obj_erase($d, "Raw");
obj_erase($d, "Raw");
var_dump(obj_putnull($d, "Open"));
var_dump(obj_put($d, "Sub", objset_createnull($set)));
$keys = [];
for ($it = obj_getdictiterator($d); dictiterator_hasnext($it); dictiterator_next($it))
    $keys[] = obj_getname(dictiterator_key($it));
echo implode(",", $keys), "\n";

// Put stores a copy: changing the copy leaves the original alone.
$orig = objset_createarray($set);
obj_pushbacknumber($orig, 1);
$copy = obj_put($d, "Copy", $orig);
obj_setnumber(obj_getat($copy, 0), 9);
var_dump(obj_getnumber(obj_getat($orig, 0)), obj_isequal($copy, $orig));

// What the core refuses arrives as an exception; putnull too.
foreach ([
    function () use ($orig) { return obj_putbool($orig, "K", true); },
    function () use ($orig) { return obj_putnull($orig, "K"); },
    function () use ($d) { return obj_putnumber($d, null, 1); },
] as $call) {
    try { $call(); echo "no exception\n"; } catch (Exception $e) { printf("%s (%d)\n", $e->getMessage(), $e->getCode()); }
}
--EXPECT--
int(9)
float(3)
string(4) "Page"
bool(false)
string(1) "x"
string(6) "780079"
string(0) ""
box 1 2 3 4; matrix h 10 v 20
float(4)
QVX_ObjGetNumber: invalid object handle
string(4) "Page"
string(4) "Type"
NULL
bool(false)
QVX_ObjGet: no entry under the key /Absent (-3)
bool(true)
bool(false)
bool(false)
NULL
bool(true)
string(1) "x"
NULL
NULL
Box,Count,M,Name,Text,Type
float(1)
bool(false)
QVX_ObjPutBool: object is not a dictionary (-3)
QVX_ObjPutNull: object is not a dictionary (-3)
QVX_ObjPutNumber: null key (-3)
