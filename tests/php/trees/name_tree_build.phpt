--TEST--
name trees built by script: past several splits every key is found, in order, erased, saved and read again
--FILE--
<?php
function key_of($i) {
    $k = sprintf('k%05d', ($i * 7919) % 100003);
    if ($i % 5 == 0) $k .= "\0z";
    return $k;
}
function keys_of($tree) {
    $keys = array();
    for ($it = nametree_getiterator($tree); dictiterator_hasnext($it); dictiterator_next($it))
        $keys[] = obj_getbuffer(dictiterator_key($it));
    return $keys;
}
// The depth of the tree below its root, checking that every kid is an
// indirect dictionary whose /Limits are its least and greatest keys.
function depth_of($node, $is_root) {
    $names = obj_findobj($node, 'Names');
    $kids = obj_findobj($node, 'Kids');
    $keys = array();
    if ($names) for ($i = 0; $i < obj_size($names); $i += 2) $keys[] = obj_getbuffer(obj_getat($names, $i));
    $depth = 0;
    if ($kids) {
        for ($i = 0; $i < obj_size($kids); $i++) {
            $kid = obj_getat($kids, $i);
            if (!obj_isindirect($kid)) echo "a kid is direct\n";
            $limits = obj_findobj($kid, 'Limits');
            $keys[] = obj_getbuffer(obj_getat($limits, 0));
            $keys[] = obj_getbuffer(obj_getat($limits, 1));
            $depth = max($depth, 1 + depth_of($kid, false));
        }
    }
    if (!$is_root) {
        sort($keys, SORT_STRING);
        $limits = obj_findobj($node, 'Limits');
        if (obj_getbuffer(obj_getat($limits, 0)) !== $keys[0] || obj_getbuffer(obj_getat($limits, 1)) !== end($keys))
            echo "wrong limits\n";
    }
    return $depth;
}

$doc = new_sdfdoc();
$catalog = sdfdoc_createindirectdict($doc);
obj_putname($catalog, 'Type', 'Catalog');
obj_put(sdfdoc_gettrailer($doc), 'Root', $catalog);
$tree = nametree_create($doc, 'Dests');
var_dump(nametree_isvalid($tree), get_resource_type($tree), swig_VelmoraPHP_get_newobject($tree));

$count = 1500;
$order = range(0, $count - 1);
mt_srand(11);
shuffle($order);
foreach ($order as $i) {
    $k = key_of($i);
    nametree_put($tree, $k, strlen($k), sdfdoc_createindirectnumber($doc, $i));
}
echo 'depth ', depth_of(nametree_getsdfobj($tree), true), "\n";
$missing = 0;
for ($i = 0; $i < $count; $i++) {
    $k = key_of($i);
    $v = nametree_getvalue($tree, $k, strlen($k));
    if (!$v || obj_getnumber($v) != $i) $missing++;
}
echo "missing $missing\n";
var_dump(nametree_getvalue($tree, 'k00000', 6));      // the key is "k00000\0z"
var_dump(obj_getnumber(nametree_getvalue($tree, "k00000\0z", 8)));
$keys = keys_of($tree);
$sorted = $keys;
sort($sorted, SORT_STRING);
var_dump(count($keys), $keys === $sorted);

// Erase every third key, by key and through an iterator.
for ($i = 0; $i < $count; $i += 3) {
    $k = key_of($i);
    if ($i % 2) {
        nametree_erase($tree, $k, strlen($k));
    } else {
        $it = nametree_getiterator($tree, $k, strlen($k));
        nametree_erase($tree, $it);
    }
}
echo 'left ', count(keys_of($tree)), ', depth ', depth_of(nametree_getsdfobj($tree), true), "\n";

// Saved and read again, in full and as an update.
$bytes = sdfdoc_save($doc, 0, '');
$again = new_sdfdoc($bytes, strlen($bytes));
$found = nametree_find($again, 'Dests');
var_dump(keys_of($found) === keys_of($tree));
$k = key_of(1);
var_dump(obj_getnumber(nametree_getvalue($found, $k, strlen($k))));
nametree_put($found, 'new', 3, sdfdoc_createindirectname($again, 'Added'));
$update = sdfdoc_save($again, SDFDoc_e_incremental, '');
var_dump(substr($update, 0, strlen($bytes)) === $bytes);
$third = new_sdfdoc($update, strlen($update));
var_dump(obj_getname(nametree_getvalue(nametree_find($third, 'Dests'), 'new', 3)));

// Everything erased: the root is an empty leaf again.
foreach (keys_of($tree) as $k) nametree_erase($tree, $k, strlen($k));
$root = nametree_getsdfobj($tree);
var_dump(obj_size(obj_findobj($root, 'Names')), obj_findobj($root, 'Kids'));
--EXPECT--
bool(true)
string(25) "_p_korvane__SDF__NameTree"
int(1)
depth 2
missing 0
NULL
float(0)
int(1500)
bool(true)
left 1000, depth 2
bool(true)
float(1)
bool(true)
string(5) "Added"
int(0)
NULL
