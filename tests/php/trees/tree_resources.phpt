--TEST--
tree resources: copies, the tree that is not there, keys by their bytes and checked counts, trees that outlive their document
--FILE--
<?php
function attempt($what, $f) {
    try {
        $r = $f();
        echo $what, ': ', is_resource($r) ? get_resource_type($r) : var_export($r, true), "\n";
    } catch (Exception $e) {
        echo $what, ': exception ', $e->getCode(), ' ', $e->getMessage(), "\n";
    }
}
$doc = new_sdfdoc();
$catalog = sdfdoc_createindirectdict($doc);
obj_put(sdfdoc_gettrailer($doc), 'Root', $catalog);
// The name is read up to its first zero byte.
$tree = nametree_create($doc, "Dests\0ignored");
$names = obj_findobj($catalog, 'Names');
for ($it = obj_getdictiterator($names); dictiterator_hasnext($it); dictiterator_next($it))
    echo 'under /Names: ', obj_getname(dictiterator_key($it)), "\n";
nametree_put($tree, 'a', 1, sdfdoc_createindirectnumber($doc, 1));

// A copy is a tree resource of its own for the same tree; either goes alone.
$copy = new_nametree($tree);
$from_root = new_nametree(nametree_getsdfobj($tree));
$tree = null;
var_dump(obj_getnumber(nametree_getvalue($copy, 'a', 1)), obj_getnumber(nametree_getvalue($from_root, 'a', 1)));
var_dump(swig_VelmoraPHP_get_newobject($copy), obj_isequal(nametree_getsdfobj($copy), nametree_getsdfobj($from_root)));

// The tree that is not there.
$absent = nametree_find($doc, 'JavaScript');
var_dump(is_resource($absent), nametree_isvalid($absent), nametree_isvalid(new_nametree($absent)));
attempt('absent getvalue', function () use ($absent) { return nametree_getvalue($absent, 'a', 1); });
attempt('absent getsdfobj', function () use ($absent) { return nametree_getsdfobj($absent); });

// Keys: every byte counts; a length outside the string is refused before the core sees it.
nametree_put($copy, "x\0y", 3, sdfdoc_createindirectname($doc, 'Zero'));
attempt('prefix', function () use ($copy) { return nametree_getvalue($copy, "x\0y", 1); });
attempt('whole', function () use ($copy) { return obj_getname(nametree_getvalue($copy, "x\0yz", 3)); });
attempt('long count', function () use ($copy) { return nametree_getvalue($copy, 'a', 2); });
attempt('negative count', function () use ($copy) { return nametree_put($copy, 'a', -1, new_obj()); });
attempt('erase count', function () use ($copy) { return nametree_erase($copy, 'a', 9); });
attempt('iterator count', function () use ($copy) { return nametree_getiterator($copy, 'a', 5); });
attempt('key by conversion', function () use ($copy) { return (int) obj_getnumber(nametree_getvalue($copy, 'a', '1')); });
// A value of another document that refers to its objects needs an import.
$other = new_sdfdoc();
$foreign = sdfdoc_createindirectdict($other);
attempt('foreign value', function () use ($copy, $foreign) { return nametree_put($copy, 'f', 1, $foreign); });
// An iterator of a dictionary is no position in the tree.
attempt('dictionary iterator', function () use ($copy, $catalog) {
    return nametree_erase($copy, obj_getdictiterator($catalog));
});
// A tree on something that is no dictionary.
attempt('number root', function () use ($doc) { return new_numbertree(sdfdoc_createindirectnumber($doc, 3)); });

// The iterator at a key, and at an absent key (the end).
$it = nametree_getiterator($copy, 'a', 1);
var_dump(obj_getbuffer(dictiterator_key($it)));
dictiterator_next($it);
var_dump(bin2hex(obj_getbuffer(dictiterator_key($it))));
var_dump(dictiterator_hasnext(nametree_getiterator($copy, 'b', 1)));

// Trees that outlive their document: every use is a core error.
$numbers = new_numbertree(sdfdoc_createindirectdict($doc));
$kept = nametree_getiterator($copy);
sdfdoc_close($doc);
attempt('tree after close', function () use ($copy) { return nametree_isvalid($copy); });
attempt('number tree after close', function () use ($numbers) { return numbertree_getvalue($numbers, 1); });
attempt('copy after close', function () use ($copy) { return new_nametree($copy); });
attempt('iterator after close', function () use ($kept) { return dictiterator_hasnext($kept); });
--EXPECT--
under /Names: Dests
float(1)
float(1)
int(1)
bool(true)
bool(true)
bool(false)
bool(false)
absent getvalue: exception -3 QVX_NameTreeGetValue: null name tree
absent getsdfobj: exception -3 QVX_NameTreeGetSDFObj: null name tree
prefix: NULL
whole: 'Zero'
long count: exception -3 count 2 is outside the string's 1 bytes
negative count: exception -3 count -1 is outside the string's 1 bytes
erase count: exception -3 count 9 is outside the string's 1 bytes
iterator count: exception -3 count 5 is outside the string's 1 bytes
key by conversion: 1
foreign value: exception -3 QVX_NameTreePut: the object is an indirect object of another document; import it with QVX_SDFDocImportObj
dictionary iterator: exception -3 QVX_NameTreeErase: the iterator does not walk this name tree
number root: exception -3 QVX_NumberTreeCreate: the root of a number tree must be a dictionary
string(1) "a"
string(6) "780079"
bool(false)
tree after close: exception -3 QVX_NameTreeIsValid: invalid name tree handle (its root object or its document is gone)
number tree after close: exception -3 QVX_NumberTreeGetValue: invalid number tree handle (its root object or its document is gone)
copy after close: exception -3 QVX_NameTreeCopy: invalid name tree handle (its root object or its document is gone)
iterator after close: exception -3 QVX_DictIteratorHasNext: the name tree of the iterator is gone
