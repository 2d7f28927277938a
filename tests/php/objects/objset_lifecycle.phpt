--TEST--
an object set owns its objects: once it is gone they are errors, never crashes
--INI--
velmora_host.test=1
--FILE--
<?php
// new_objset takes no argument.
var_dump(new_objset(1));
$set = new_objset();
echo get_resource_type($set), " owned ", swig_VelmoraPHP_get_newobject($set), "\n";
$d = objset_createdict($set);
$a = obj_putarray($d, "Kids");
$n = obj_pushbacknumber($a, 1);
$it = obj_getdictiterator($d);
$name = objset_createname($set, "N");
try { objset_createname($set, null); } catch (Exception $e) { echo $e->getMessage(), "\n"; }
var_dump(obj_getname($name), obj_getbuffer(objset_createstring($set, null)), obj_getbool(objset_createbool($set, 0)),
    obj_getnumber(objset_createnumber($set, "3.5")));
// Two dictionaries are two objects.
var_dump(obj_isequal(objset_createdict($set), objset_createdict($set)));

objset_destroy($set);
objset_destroy($set);  // the second call does nothing
foreach ([
    function () use ($d) { return obj_isnull($d); },
    function () use ($a) { return obj_size($a); },
    function () use ($n) { return obj_getnumber($n); },
    function () use ($a) { return obj_pushbacknull($a); },
    function () use ($it) { return dictiterator_hasnext($it); },
    function () use ($it) { return dictiterator_key($it); },
    function () use ($set) { return objset_createdict($set); },
] as $call) {
    try { $call(); echo "no exception\n"; } catch (Exception $e) { printf("%s (%d)\n", $e->getMessage(), $e->getCode()); }
}
// The iterator can still be destroyed, and the resources released.
dictiterator_destroy($it);
unset($d, $a, $n, $it, $set);

// A set released with its resource takes its objects along too.
$gone = objset_createdict(new_objset());
try { obj_size($gone); } catch (Exception $e) { echo $e->getMessage(), "\n"; }

// The core cannot make a set: new_objset raises and gives no resource.
velmora_test_fail_next('QVX_ObjSetCreate', 'no room for a set');
try { $s = new_objset(); echo "no exception\n"; } catch (Exception $e) { printf("%s (%d)\n", $e->getMessage(), $e->getCode()); }
var_dump(isset($s));
echo "done\n";
--EXPECTF--

Warning: Wrong parameter count for new_objset() in %s on line %d
NULL
_p_korvane__SDF__ObjSet owned 1
QVX_ObjSetCreateName: null name
string(1) "N"
string(0) ""
bool(false)
float(3.5)
bool(false)
QVX_ObjIsNull: invalid object handle (-3)
QVX_ObjSize: invalid object handle (-3)
QVX_ObjGetNumber: invalid object handle (-3)
QVX_ObjPushBackNull: invalid object handle (-3)
QVX_DictIteratorHasNext: the iterator's dictionary is gone (-3)
QVX_DictIteratorKey: the iterator's dictionary is gone (-3)
QVX_ObjSetCreateDict: null object set (-3)
QVX_ObjSize: invalid object handle
no room for a set (-3)
bool(false)
done
