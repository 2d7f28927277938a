--TEST--
number trees built by script: the whole 32-bit range, splits, lookups, erasure, iteration in order, a save
--FILE--
<?php
function keys_of($tree) {
    $keys = array();
    for ($it = numbertree_getiterator($tree); dictiterator_hasnext($it); dictiterator_next($it))
        $keys[] = (int) obj_getnumber(dictiterator_key($it));
    return $keys;
}
$doc = new_sdfdoc();
$catalog = sdfdoc_createindirectdict($doc);
obj_put(sdfdoc_gettrailer($doc), 'Root', $catalog);
$labels = obj_putdict($catalog, 'PageLabels');
$tree = new_numbertree($labels);
var_dump(numbertree_isvalid($tree), get_resource_type($tree));

$keys = array(-2147483648, -1, 0, 2147483647);
for ($i = 0; $i < 400; $i++) $keys[] = ($i * 7919) % 10007 - 5000;
$keys = array_values(array_unique($keys));
$shuffled = $keys;
mt_srand(5);
shuffle($shuffled);
foreach ($shuffled as $k) numbertree_put($tree, $k, sdfdoc_createindirectnumber($doc, $k));
sort($keys);
var_dump(keys_of($tree) === $keys);
$wrong = 0;
foreach ($keys as $k) if (obj_getnumber(numbertree_getvalue($tree, $k)) != $k) $wrong++;
echo "wrong $wrong\n";
var_dump(obj_size(obj_findobj($labels, 'Kids')) > 1, obj_findobj($labels, 'Nums'));

// The key's low 32 bits reach the core; a numeric string is a key for the
// functions without overloads.
numbertree_put($tree, 4294967296 + 7, sdfdoc_createindirectname($doc, 'Seven'));
var_dump(obj_getname(numbertree_getvalue($tree, 7)), obj_getname(numbertree_getvalue($tree, '7')));
var_dump(obj_getnumber(numbertree_getvalue($tree, 2147483648)));  // -2^31

// Erased through an iterator: it stands on the next key.
$now = keys_of($tree);
$it = numbertree_getiterator($tree, 0);
numbertree_erase($tree, $it);
var_dump((int) obj_getnumber(dictiterator_key($it)) === $now[array_search(0, $now) + 1]);
numbertree_erase($tree, -1);
var_dump(numbertree_getvalue($tree, -1), numbertree_getvalue($tree, 0));
numbertree_erase($tree, 123456);  // absent: nothing happens

$bytes = sdfdoc_save($doc, SDFDoc_e_compatibility, '');
$again = new_sdfdoc($bytes, strlen($bytes));
$root = obj_findobj(obj_findobj(sdfdoc_gettrailer($again), 'Root'), 'PageLabels');
$read = new_numbertree($root);
var_dump(keys_of($read) === keys_of($tree), count(keys_of($read)) === count($now) - 2);
--EXPECT--
bool(true)
string(27) "_p_korvane__SDF__NumberTree"
bool(true)
wrong 0
bool(true)
NULL
string(5) "Seven"
string(5) "Seven"
float(-2147483648)
bool(true)
NULL
NULL
bool(true)
bool(true)
