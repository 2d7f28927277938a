--TEST--
name and number trees: overload and type errors end the script with their messages
--FILE--
<?php
$setup = '$d = new_sdfdoc(); $t = new_nametree(sdfdoc_createindirectdict($d)); $n = new_numbertree(sdfdoc_createindirectdict($d)); ';
$cases = array(
    'new_nametree();',
    'new_nametree(null);',
    'new_nametree(5);',
    'new_nametree($d);',
    'new_nametree(new_numbertree(sdfdoc_createindirectdict($d)));',
    'nametree_create(null, "Dests");',
    'nametree_find(null, "Dests");',
    'nametree_create($t, "Dests");',
    'nametree_isvalid(null);',
    'nametree_isvalid($d);',
    'nametree_getiterator($t, "a", "1");',
    'nametree_getiterator($t, 5, 1);',
    'nametree_getiterator($t, "a");',
    'nametree_getvalue($n, "a", 1);',
    'nametree_put($t, "a", 1, null);',
    'nametree_put($t, "a", 1, $d);',
    'nametree_erase($t, null);',
    'nametree_erase($t, "a", 1.0);',
    'nametree_erase($t);',
    'nametree_getsdfobj(null);',
    'new_numbertree();',
    'new_numbertree(null);',
    'new_numbertree($t);',
    'numbertree_getiterator($n, "7");',
    'numbertree_getiterator($n, 7.0);',
    'numbertree_getvalue(null, 1);',
    'numbertree_put($n, 1, null);',
    'numbertree_erase($n, null);',
    'numbertree_erase($n, 1.5);',
    'numbertree_erase($n, "1");',
    'numbertree_isvalid($t);',
);
foreach ($cases as $code) {
    $out = shell_exec(getenv('VLM_PHPT_PHP') . ' -r ' . escapeshellarg($setup . $code) . ' 2>&1');
    if (preg_match('/Fatal error: (.*) in Command line code on line \d+/', $out, $m)) echo $m[1], "\n";
    else echo trim($out), "\n";
}
// A function without overloads given another count warns and returns null.
$d = new_sdfdoc();
var_dump(nametree_isvalid(new_nametree(sdfdoc_createindirectdict($d)), 1));
--EXPECTF--
No matching function for overloaded 'new_NameTree'
Type error in argument 1 of new_NameTree. Expected SWIGTYPE_p_korvane__SDF__Obj
No matching function for overloaded 'new_NameTree'
No matching function for overloaded 'new_NameTree'
No matching function for overloaded 'new_NameTree'
Type error in argument 1 of NameTree_Create. Expected SWIGTYPE_p_korvane__SDF__SDFDoc
Type error in argument 1 of NameTree_Find. Expected SWIGTYPE_p_korvane__SDF__SDFDoc
Type error in argument 1 of NameTree_Create. Expected SWIGTYPE_p_korvane__SDF__SDFDoc
this pointer is NULL
Type error in argument 1 of NameTree_IsValid. Expected SWIGTYPE_p_korvane__SDF__NameTree
No matching function for overloaded 'NameTree_GetIterator'
No matching function for overloaded 'NameTree_GetIterator'
No matching function for overloaded 'NameTree_GetIterator'
Type error in argument 1 of NameTree_GetValue. Expected SWIGTYPE_p_korvane__SDF__NameTree
Type error in argument 4 of NameTree_Put. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 4 of NameTree_Put. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 2 of NameTree_Erase. Expected SWIGTYPE_p_korvane__SDF__DictIterator
No matching function for overloaded 'NameTree_Erase'
No matching function for overloaded 'NameTree_Erase'
this pointer is NULL
No matching function for overloaded 'new_NumberTree'
Type error in argument 1 of new_NumberTree. Expected SWIGTYPE_p_korvane__SDF__Obj
No matching function for overloaded 'new_NumberTree'
No matching function for overloaded 'NumberTree_GetIterator'
No matching function for overloaded 'NumberTree_GetIterator'
this pointer is NULL
Type error in argument 3 of NumberTree_Put. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 2 of NumberTree_Erase. Expected SWIGTYPE_p_korvane__SDF__DictIterator
No matching function for overloaded 'NumberTree_Erase'
No matching function for overloaded 'NumberTree_Erase'
Type error in argument 1 of NumberTree_IsValid. Expected SWIGTYPE_p_korvane__SDF__NumberTree

Warning: Wrong parameter count for nametree_isvalid() in %s on line %d
NULL
