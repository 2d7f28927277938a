--TEST--
dictionary iterators walk keys in byte order, advance on their own and survive erasures
--FILE--
<?php
$set = new_objset();
$d = objset_createdict($set);
foreach (["b", "a", "B", "c", "d"] as $i => $k) obj_putnumber($d, $k, $i);
function rest($it) {
    $seen = [];
    for (; dictiterator_hasnext($it); dictiterator_next($it))
        $seen[] = obj_getname(dictiterator_key($it)) . "=" . obj_getnumber(dictiterator_value($it));
    return implode(" ", $seen);
}
echo rest(obj_getdictiterator($d)), "\n";

// A copy stands where its source stands and then goes its own way.
$first = obj_getdictiterator($d);
dictiterator_next($first);
$copy = new_dictiterator($first);
dictiterator_next($copy);
dictiterator_next($copy);
printf("first at %s, copy at %s\n", obj_getname(dictiterator_key($first)), obj_getname(dictiterator_key($copy)));
$other = obj_getdictiterator($d);
printf("another from the start at %s\n", obj_getname(dictiterator_key($other)));

// The entry an iterator stands on is erased: it stands on the next one.
$at_b = obj_find($d, "b");
obj_erase($d, "b");
echo "after erasing b: ", rest(new_dictiterator($at_b)), "\n";
// Erasing at an iterator's position leaves that iterator to the script;
// it stands on the entry after the erased one.
$at_c = obj_find($d, "c");
var_dump(obj_erase($d, $at_c));
echo "after erasing at c: ", obj_getname(dictiterator_key($at_c)), "; all: ", rest(obj_getdictiterator($d)), "\n";

// At the end, Key, Value and Next are errors.
$end = obj_find($d, "nothing");
foreach (['dictiterator_key', 'dictiterator_value', 'dictiterator_next'] as $f) {
    try { $f($end); } catch (Exception $e) { printf("%s (%d)\n", $e->getMessage(), $e->getCode()); }
}
try { obj_erase($d, $end); } catch (Exception $e) { echo $e->getMessage(), "\n"; }
try { obj_erase(objset_createdict($set), $first); } catch (Exception $e) { echo $e->getMessage(), "\n"; }

// Destroyed: further calls hand the core a null iterator; destroying again is fine.
dictiterator_destroy($first);
dictiterator_destroy($first);
try { dictiterator_hasnext($first); } catch (Exception $e) { echo $e->getMessage(), "\n"; }
echo get_resource_type($first), "\n";
--EXPECT--
B=2 a=1 b=0 c=3 d=4
first at a, copy at c
another from the start at B
after erasing b: c=3 d=4
NULL
after erasing at c: d; all: B=2 a=1 d=4
QVX_DictIteratorKey: the iterator is at the end (-3)
QVX_DictIteratorValue: the iterator is at the end (-3)
QVX_DictIteratorNext: the iterator is at the end (-3)
QVX_ObjErase: the iterator is at the end
QVX_ObjErase: the iterator belongs to another dictionary
QVX_DictIteratorHasNext: null iterator
_p_korvane__SDF__DictIterator
